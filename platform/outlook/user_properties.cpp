#include "platform/outlook/user_properties.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/property_catalog.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace outlook {

using detail::ownerOf;

UserProperty::UserProperty(std::weak_ptr<Item> owner, std::string name, UserPropertyType type, runtime::Variant value)
    : owner_(std::move(owner)), name_(std::move(name)), type_(type), value_(coerce(value, valueTypeOf(type))) {}

const runtime::Variant& UserProperty::value() const {
    ownerOf(owner_);
    return value_;
}

void UserProperty::setValue(const runtime::Variant& value) {
    auto item = ownerOf(owner_);
    runtime::Variant converted = coerce(value, valueTypeOf(type_));
    if (converted == value_) return;
    value_ = std::move(converted);
    item->raiseCustomPropertyChange(name_);
}

runtime::Variant UserProperty::getProperty(std::string_view name) {
    const std::string key = runtime::foldCase(name);
    if (key == "value") return value();
    if (key == "name") return name_;
    if (key == "type") return static_cast<int>(type_);
    return Object::getProperty(name);
}

void UserProperty::setProperty(std::string_view name, const runtime::Variant& value) {
    if (runtime::equalsNoCase(name, "Value")) return setValue(value);
    Object::setProperty(name, value);
}

UserPropertyPtr UserProperties::add(std::string_view name, UserPropertyType type, bool addToFolderFields) {
    auto item = ownerOf(owner_);
    const std::string trimmed = runtime::trim(name);
    if (trimmed.empty()) runtime::raise(runtime::err::InvalidCall, "A user property needs a name.");
    UserPropertyPtr property = find(trimmed);
    if (!property) {
        property = std::make_shared<UserProperty>(owner_, trimmed, type, runtime::Variant());
        list_.push_back(property);
        item->markChanged();
    }
    if (addToFolderFields) item->parent()->addField(property->name(), property->type());
    return property;
}

UserPropertyPtr UserProperties::find(std::string_view name) const {
    ownerOf(owner_);
    for (const auto& property : list_) {
        if (runtime::equalsNoCase(property->name(), runtime::trim(name))) return property;
    }
    return nullptr;
}

runtime::Variant UserProperties::value(std::string_view name) const {
    const UserPropertyPtr property = find(name);
    return property ? property->value() : runtime::Variant();
}

runtime::Variant UserProperties::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    const std::string key = runtime::foldCase(method);
    auto found = [this](std::string_view name) {
        UserPropertyPtr property = find(name);
        return property ? runtime::Variant(property) : runtime::Variant(runtime::ObjectPtr());
    };
    if (key == "add") {
        const auto type = args.size() > 1 ? static_cast<UserPropertyType>(runtime::toLong(args[1])) : UserPropertyType::Text;
        const bool toFolder = args.size() > 2 ? runtime::toBoolean(args[2]) : true;
        return add(runtime::toText(detail::requiredArgument(args, 0)), type, toFolder);
    }
    if (key == "item" && !args.empty() && args[0].kind() == runtime::VariantKind::String) {
        return found(args[0].asString());
    }
    if (key == "find") return found(runtime::toText(detail::requiredArgument(args, 0)));
    return ChildCollection::invoke(method, args);
}

}  // namespace outlook
