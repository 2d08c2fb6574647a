/*
 * Handles the numbered items of tab strips, toolbars and list views, plus the user-level actions
 * of choosing a tab and clicking a toolbar button. Items live in deques so the references returned
 * by the add methods stay valid while more items are appended. One helper maps the platform's
 * 1-based numbers onto them. User actions check first that the control is usable, then fail with a
 * UserFailure when nothing matches rather than raising a runtime error.
 */
#include "platform/ui/common_controls.h"
#include "platform/runtime/text.h"

#include "platform/runtime/error.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/user_failure.h"

namespace ui {

namespace {

template <class Item>
Item& numbered(std::deque<Item>& items, int index) {
    // Numbers run from 1. With three items, 3 maps to items[2], while 0 or 4 raises 9.
    if (index < 1 || index > static_cast<int>(items.size())) runtime::raise(runtime::err::SubscriptOutOfRange);
    return items[static_cast<std::size_t>(index - 1)];
}

}  // namespace

TabStrip::TabStrip() : Control("TabStrip") {}

Tab& TabStrip::addTab(std::string caption, std::string key) {
    return tabs_.emplace_back(Tab{std::move(key), std::move(caption), {}, {}});
}

Tab& TabStrip::tab(int index) { return numbered(tabs_, index); }

void TabStrip::select(int index) {
    // Called only to check the number, so an invalid tab raises before selected_ changes.
    numbered(tabs_, index);
    selected_ = index;
    // Click is raised even when the tab was already selected.
    onClick.raise();
}

void TabStrip::chooseTab(std::string_view caption) {
    requireUsable("choose a tab of");
    for (int i = 1; i <= tabCount(); ++i) {
        // The first tab whose caption matches wins. Both sides lose their "&" and the case is
        // ignored, so "&File" matches "file".
        if (runtime::equalsNoCase(detail::withoutAccessKey(tab(i).caption), detail::withoutAccessKey(caption))) {
            focusForUser();
            select(i);
            return;
        }
    }
    throw UserFailure("'" + name() + "' has no tab \"" + std::string(caption) + "\"");
}

Toolbar::Toolbar() : Control("Toolbar") {}

ToolbarButton& Toolbar::addButton(std::string key, std::string caption) {
    return buttons_.emplace_back(ToolbarButton{std::move(key), std::move(caption), {}, {}, true});
}

ToolbarButton& Toolbar::button(int index) { return numbered(buttons_, index); }

void Toolbar::clickButton(std::string_view key) {
    requireUsable("click a button of");
    for (auto& button : buttons_) {
        if (!runtime::equalsNoCase(button.key, key)) continue;
        // The first button with a matching key decides. A disabled match fails at once, and no
        // later button with the same key is tried.
        if (!button.enabled) throw UserFailure("the button \"" + button.key + "\" of '" + name() + "' is disabled");
        onButtonClick.raise(button);
        return;
    }
    throw UserFailure("'" + name() + "' has no button \"" + std::string(key) + "\"");
}

ListView::ListView() : Control("ListView") {}

ColumnHeader& ListView::addColumnHeader(std::string text, std::string key, double width) {
    return headers_.emplace_back(ColumnHeader{std::move(key), std::move(text), {}, width});
}

ColumnHeader& ListView::columnHeader(int index) { return numbered(headers_, index); }

}  // namespace ui
