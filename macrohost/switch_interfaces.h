#pragma once
// The switch collection a screen hands to the macros: declared here, implemented by the screen
// (the switch bar). A macro reaches the same members by name.

#include "platform/runtime/collection.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace macrohost {

class IOrvakSwitch : public runtime::Object {
public:
    virtual std::string sCaption() const = 0;
    virtual void setSCaption(std::string caption) = 0;
    virtual runtime::Variant vID() const = 0;
    virtual void setVID(runtime::Variant id) = 0;
    virtual std::string sAction() const = 0;
    virtual void setSAction(std::string action) = 0;
    virtual std::string sToolTipText() const = 0;
    virtual void setSToolTipText(std::string text) = 0;
};

class IOrvakSwitches : public runtime::Object {
public:
    virtual std::shared_ptr<IOrvakSwitch> Add(const runtime::Variant& vCode, const std::string& sSwitchCaption,
                                              const std::string& sActionName, const std::string& sTooltiptxt) = 0;
    virtual void Remove(const runtime::CollectionIndex& vID) = 0;
    virtual std::shared_ptr<IOrvakSwitch> Item(const runtime::CollectionIndex& vID) const = 0;
    virtual std::int32_t Count() const = 0;
};

}  // namespace macrohost
