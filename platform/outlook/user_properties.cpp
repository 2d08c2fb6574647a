/*
 * UserProperty holds one named value of a declared type for an Item it refers to only weakly, and
 * UserProperties is that item's list of them. Each member starts with ownerOf(owner_), so every
 * path goes through the same owner check even where the item itself goes unused. Values are
 * converted to the type's value type both at construction and in setValue, so the stored value is
 * always in that form. The member tables expose Add, Item, Find, Value, Name and Type to
 * late-bound callers.
 */
#include "platform/outlook/user_properties.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/property_catalog.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"

namespace outlook {

using detail::ownerOf;

UserProperty::UserProperty(std::weak_ptr<Item> owner, std::string name, UserPropertyType type, runtime::Variant value)
    : owner_(std::move(owner)), name_(std::move(name)), type_(type), value_(coerce(value, valueTypeOf(type))) {}

const runtime::Variant& UserProperty::value() const {
    // Called only for its check on the owner; the result is discarded.
    ownerOf(owner_);
    return value_;
}

void UserProperty::setValue(const runtime::Variant& value) {
    auto item = ownerOf(owner_);
    runtime::Variant converted = coerce(value, valueTypeOf(type_));
    // Compared after conversion: a value that converts to what is stored raises no
    // CustomPropertyChange.
    if (converted == value_) return;
    value_ = std::move(converted);
    item->raiseCustomPropertyChange(name_);
}

const runtime::MemberTable& UserProperty::memberTable() const {
    // Built once, on first use, and shared by every instance; Name and Type have no setter, so
    // they are read-only.
    static const runtime::MemberTable table = runtime::Members<UserProperty>()
                                                  .property("Value", &UserProperty::value, &UserProperty::setValue)
                                                  .property("Name", &UserProperty::name)
                                                  .property("Type", &UserProperty::type);
    return table;
}

UserPropertyPtr UserProperties::add(std::string_view name, UserPropertyType type, bool addToFolderFields) {
    auto item = ownerOf(owner_);
    // The trimmed name is both the one searched for and the one stored: "  Due " is kept as "Due".
    const std::string trimmed = runtime::trim(name);
    if (trimmed.empty()) runtime::raise(runtime::err::InvalidCall, "A user property needs a name.");
    UserPropertyPtr property = find(trimmed);
    // An existing property, found in any case, keeps its type, and the item is not marked changed.
    if (!property) {
        property = std::make_shared<UserProperty>(owner_, trimmed, type, runtime::Variant());
        list_.push_back(property);
        item->markChanged();
    }
    // The folder field is added even when the property already existed.
    if (addToFolderFields) item->parent()->addField(property->name(), property->type());
    return property;
}

UserPropertyPtr UserProperties::find(std::string_view name) const {
    ownerOf(owner_);
    for (const auto& property : list_) {
        // Comparison ignores case, and the first match wins.
        if (runtime::equalsNoCase(property->name(), runtime::trim(name))) return property;
    }
    return nullptr;
}

runtime::Variant UserProperties::value(std::string_view name) const {
    const UserPropertyPtr property = find(name);
    return property ? property->value() : runtime::Variant();
}

const runtime::MemberTable& UserProperties::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<UserProperties>(ChildCollection::memberTable())
            .method("Add",
                    [](UserProperties& properties, runtime::Arguments& args) {
                        // passed() treats an Empty argument as given, so an explicit Empty type
                        // becomes enumerator 0 and an Empty flag becomes False; only a left-out
                        // argument takes Text and true.
                        const auto type = args.passed<UserPropertyType>(1).value_or(UserPropertyType::Text);
                        const bool toFolder = args.passed<bool>(2).value_or(true);
                        return properties.add(args.required<std::string>(0), type, toFolder);
                    })
            .method("Item",
                    [](UserProperties& properties, runtime::Arguments& args) {
                        // A text argument looks up by name and gives nullptr when there is none;
                        // anything else is read as a position.
                        if (args.isText(0)) return properties.find(args[0].asString());
                        return properties.item(args.required<std::size_t>(0));
                    })
            .method("Find", &UserProperties::find);
    return table;
}

}  // namespace outlook
