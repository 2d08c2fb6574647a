#pragma once
// The base of every object a Variant can hold and a registry can create. Members are reached
// by name as well as through their C++ interfaces, because form pages, macros and text-driven
// callers (localising a window by control type, the command line) address them by name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class MemberTable;
class Variant;

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The type name a caller tests ("Label", "TextBox", "MailItem").
    virtual std::string typeName() const { return "Object"; }

    // Late-bound access, answered by the class's member table: a member it lacks raises 438
    // (the object does not support the property or method).
    virtual Variant getProperty(std::string_view name);
    virtual void setProperty(std::string_view name, const Variant& value);
    virtual Variant invoke(std::string_view method, std::vector<Variant>& args);

protected:
    // The class's members (members.h); the base has none.
    virtual const MemberTable& memberTable() const;
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace runtime
