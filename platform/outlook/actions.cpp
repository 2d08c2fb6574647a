/*
 * Custom actions of an item. Action keeps plain fields, exposed to scripts through a static member
 * table. Actions is a child collection that creates actions and finds them by name. Each action
 * holds only a weak pointer to its item, and each member calls ownerOf on it before doing anything
 * else. Executing an action makes a Drafts item and lets CustomAction handlers veto it.
 */
#include "platform/outlook/actions.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"

namespace outlook {

using detail::ownerOf;

ItemPtr Action::execute() {
    auto item = ownerOf(owner_);
    // The response is created in the store's Drafts folder. An empty MessageClass falls back to
    // "IPM.Note".
    ItemPtr response = Item::create(item->state(), item->state()->defaultFolderId(DefaultFolder::Drafts),
                                    messageClass.empty() ? "IPM.Note" : messageClass);
    const std::string subject = item->text("Subject");
    // With prefix "RE" and subject "Hi" the response gets "RE: Hi". An empty prefix copies the
    // subject unchanged.
    response->setStored("Subject", prefix.empty() ? subject : prefix + ": " + subject);
    bool cancel = false;
    // Handlers receive this action, the response and the cancel flag, which they may set. The
    // action is recovered by a cast from Object's shared_from_this.
    item->CustomAction.raise(std::static_pointer_cast<Action>(shared_from_this()), response, cancel);
    // When a handler cancels, the caller gets nullptr rather than the response.
    return cancel ? nullptr : response;
}

void Action::changed() {
    // This uses lock, not ownerOf, so it quietly does nothing when the item is gone.
    if (auto item = owner_.lock()) item->markChanged();
}

runtime::Variant Action::getProperty(std::string_view name) {
    // The result is discarded; the call is made only for its check of the owner.
    ownerOf(owner_);
    return Object::getProperty(name);
}

void Action::setProperty(std::string_view name, const runtime::Variant& value) {
    ownerOf(owner_);
    Object::setProperty(name, value);
    // The item is marked changed only after the base setter returns. If that setter raises,
    // nothing is marked.
    changed();
}

const runtime::MemberTable& Action::memberTable() const {
    // This builds a setter for one data member: it converts the Variant with fromVariant to the
    // member's type and assigns it. Marking the item changed is left to setProperty.
    auto field = []<class Value>(Value Action::*member) {
        return [member](Action& action, const runtime::Variant& value) {
            action.*member = runtime::fromVariant<Value>(value);
        };
    };
    // The table is a function-local static, built once and shared by every Action.
    static const runtime::MemberTable table = runtime::Members<Action>()
                                                  .property("Name", &Action::name, field(&Action::name))
                                                  .property("ShowOn", &Action::showOn, field(&Action::showOn))
                                                  .property("Enabled", &Action::enabled, field(&Action::enabled))
                                                  .property("Prefix", &Action::prefix, field(&Action::prefix))
                                                  .property("MessageClass", &Action::messageClass,
                                                            field(&Action::messageClass))
                                                  .method("Execute", &Action::execute);
    return table;
}

ActionPtr Actions::add() {
    auto item = ownerOf(owner_);
    // The new action shares the collection's weak owner and starts with the field defaults.
    auto action = std::make_shared<Action>(owner_);
    list_.push_back(action);
    item->markChanged();
    return action;
}

ActionPtr Actions::find(std::string_view name) const {
    ownerOf(owner_);
    for (const auto& action : list_) {
        // Both sides are trimmed and compared without case, so " Reply " matches "reply". The
        // first match in insertion order wins.
        if (runtime::equalsNoCase(runtime::trim(action->name), runtime::trim(name))) return action;
    }
    return nullptr;
}

const runtime::MemberTable& Actions::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Actions>(ChildCollection::memberTable())
            .method("Add", [](Actions& actions) { return actions.add(); })
            .method("Item", [](Actions& actions, runtime::Arguments& args) -> runtime::Variant {
                // A missing or non-string argument is taken as a 1-based position and handled by
                // the collection's item.
                if (args.count() == 0 || args[0].kind() != runtime::VariantKind::String) {
                    return actions.item(args.required<std::size_t>(0));
                }
                ActionPtr found = actions.find(args[0].asString());
                // A name that matches no action raises InvalidCall with a message.
                if (!found) runtime::raise(runtime::err::InvalidCall, "There is no action " + args[0].asString() + ".");
                return found;
            });
    return table;
}

}  // namespace outlook
