#pragma once
// An item's user properties: named values of a declared type that the item carries beside its
// standard properties. Names are found without regard to case and keep the case they were
// added with. Adding one "to the folder's fields" makes the folder know it for filters.

#include "platform/outlook/constants.h"
#include "platform/outlook/detail/child_collection.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class UserProperty : public runtime::Object {
public:
    UserProperty(std::weak_ptr<Item> owner, std::string name, UserPropertyType type, runtime::Variant value);

    std::string typeName() const override { return "UserProperty"; }
    const std::string& name() const { return name_; }
    UserPropertyType type() const { return type_; }
    const runtime::Variant& value() const;
    // Converted to the property's type; raises CustomPropertyChange on the item when it changes.
    void setValue(const runtime::Variant& value);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class UserProperties;
    std::weak_ptr<Item> owner_;
    std::string name_;
    UserPropertyType type_;
    runtime::Variant value_;
};

using UserPropertyPtr = std::shared_ptr<UserProperty>;

class UserProperties : public detail::ChildCollection<UserProperty> {
public:
    explicit UserProperties(std::weak_ptr<Item> owner) : ChildCollection(std::move(owner)) {}

    std::string typeName() const override { return "UserProperties"; }
    // A name the item already has (in any case) gives the property it has, type unchanged.
    UserPropertyPtr add(std::string_view name, UserPropertyType type = UserPropertyType::Text,
                        bool addToFolderFields = true);
    // By name, any case; none gives nullptr, as Nothing.
    UserPropertyPtr find(std::string_view name) const;
    // The value by name; Empty when the item never had the property.
    runtime::Variant value(std::string_view name) const;

protected:
    // Item by name gives Nothing when there is no such property, as Find does.
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Item;
    friend class detail::StoreState;
};

}  // namespace outlook
