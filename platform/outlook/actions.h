#pragma once
// An item's custom actions. Executing one raises the item's CustomAction event; a handler that
// sets the cancel flag stops the response item from being made.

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

class Action : public runtime::Object {
public:
    explicit Action(std::weak_ptr<Item> owner) : owner_(std::move(owner)) {}

    std::string typeName() const override { return "Action"; }
    std::string name;
    ActionShowOn showOn = ActionShowOn::MenuAndToolbar;
    bool enabled = true;
    std::string prefix = "RE";
    std::string messageClass = "IPM.Note";

    // The response item, or nullptr when a handler cancelled.
    ItemPtr execute();

    // Once the item is gone, every member raises 3420; a change marks the item changed.
    runtime::Variant getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const runtime::Variant& value) override;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void changed();
    std::weak_ptr<Item> owner_;
};

using ActionPtr = std::shared_ptr<Action>;

class Actions : public detail::ChildCollection<Action> {
public:
    explicit Actions(std::weak_ptr<Item> owner) : ChildCollection(std::move(owner)) {}

    std::string typeName() const override { return "Actions"; }
    ActionPtr add();
    ActionPtr find(std::string_view name) const;  // by name, any case; nullptr when none

protected:
    // Item by name raises 5 when there is no such action.
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Item;
    friend class detail::StoreState;
};

}  // namespace outlook
