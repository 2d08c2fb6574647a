#include "platform/outlook/actions.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

namespace outlook {

using detail::ownerOf;

ItemPtr Action::execute() {
    auto item = ownerOf(owner_);
    ItemPtr response = Item::create(item->state(), item->state()->defaultFolderId(DefaultFolder::Drafts),
                                    messageClass.empty() ? "IPM.Note" : messageClass);
    const std::string subject = item->text("Subject");
    response->setStored("Subject", prefix.empty() ? subject : prefix + ": " + subject);
    bool cancel = false;
    item->CustomAction.raise(std::static_pointer_cast<Action>(shared_from_this()), response, cancel);
    return cancel ? nullptr : response;
}

void Action::changed() {
    if (auto item = owner_.lock()) item->markChanged();
}

runtime::Variant Action::getProperty(std::string_view name) {
    ownerOf(owner_);
    const std::string key = runtime::foldCase(name);
    if (key == "name") return this->name;
    if (key == "showon") return static_cast<int>(showOn);
    if (key == "enabled") return enabled;
    if (key == "prefix") return prefix;
    if (key == "messageclass") return messageClass;
    return Object::getProperty(name);
}

void Action::setProperty(std::string_view name, const runtime::Variant& value) {
    ownerOf(owner_);
    const std::string key = runtime::foldCase(name);
    if (key == "name") this->name = runtime::toText(value);
    else if (key == "showon") showOn = static_cast<ActionShowOn>(runtime::toLong(value));
    else if (key == "enabled") enabled = runtime::toBoolean(value);
    else if (key == "prefix") prefix = runtime::toText(value);
    else if (key == "messageclass") messageClass = runtime::toText(value);
    else return Object::setProperty(name, value);
    changed();
}

runtime::Variant Action::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    if (runtime::equalsNoCase(method, "Execute")) {
        ItemPtr response = execute();
        return response ? runtime::Variant(response) : runtime::Variant(runtime::ObjectPtr());
    }
    return Object::invoke(method, args);
}

ActionPtr Actions::add() {
    auto item = ownerOf(owner_);
    auto action = std::make_shared<Action>(owner_);
    list_.push_back(action);
    item->markChanged();
    return action;
}

ActionPtr Actions::find(std::string_view name) const {
    ownerOf(owner_);
    for (const auto& action : list_) {
        if (runtime::equalsNoCase(runtime::trim(action->name), runtime::trim(name))) return action;
    }
    return nullptr;
}

runtime::Variant Actions::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    const std::string key = runtime::foldCase(method);
    if (key == "add") return add();
    if (key == "item" && !args.empty() && args[0].kind() == runtime::VariantKind::String) {
        ActionPtr found = find(args[0].asString());
        if (!found) runtime::raise(runtime::err::InvalidCall, "There is no action " + args[0].asString() + ".");
        return found;
    }
    return ChildCollection::invoke(method, args);
}

}  // namespace outlook
