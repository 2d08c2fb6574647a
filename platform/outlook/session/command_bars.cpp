/*
 * Implements the late-bound bar objects over a shared detail::CommandBarsContext, which holds the
 * window's bar list and, for the main window, a store. Each CommandBar accessor first calls
 * check(). Each setter changes its field and then calls changed(), so the context can save the bar
 * when it is kept. Control lookup goes through matches and findIn, used both by the typed
 * findControl methods and by the FindControl members, which read their arguments with queryOf.
 * openMainWindow builds the built-in layout, attaches a store and loads earlier sessions;
 * forInspector builds the layout alone, so nothing of an inspector is saved.
 */
#include "platform/outlook/session/command_bars.h"

#include "platform/outlook/namespace.h"
#include "platform/outlook/session/builtin_controls.h"
#include "platform/outlook/session/detail/command_bars_context.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"

#include <algorithm>
#include <functional>

namespace outlook {

using runtime::Variant;

namespace {

// Search criteria: an unset optional or an empty tag matches anything; tag is a view, so the text
// it points at must outlive the query.
struct ControlQuery {
    std::optional<ControlType> type;
    std::optional<int> id;
    std::string_view tag;
    bool visibleOnly;
};

// Every given criterion must hold; with visibleOnly false hidden controls match too. Example: type
// Button and tag "x" with no id match a visible or hidden Button tagged "x" of any id.
bool matches(const CommandBarControl& control, const ControlQuery& query) {
    if (query.type && control.type() != *query.type) return false;
    if (query.id && control.id() != *query.id) return false;
    if (!query.tag.empty() && control.tag() != query.tag) return false;
    return !query.visibleOnly || control.visible();
}

// All controls of this level are tested before any pop-up is entered, so a match on the bar itself
// wins over one inside an earlier pop-up; pop-ups are then searched depth-first in bar order.
CommandBarControlPtr findIn(const std::vector<CommandBarControlPtr>& controls, const ControlQuery& query, bool recursive) {
    for (const auto& control : controls) {
        if (matches(*control, query)) return control;
    }
    if (!recursive) return nullptr;
    for (const auto& control : controls) {
        if (control->type() != ControlType::Popup) continue;
        // With visibleOnly, a hidden pop-up excludes its whole subtree, not just itself.
        if (query.visibleOnly && !control->visible()) continue;
        if (auto found = findIn(control->commandBar()->controls()->list(), query, true)) return found;
    }
    return nullptr;
}

// FindControl's arguments as a late-bound caller gives them: type, id, tag, visible. The tag's
// text lives in the arguments.
ControlQuery queryOf(const runtime::Arguments& args) {
    // Arguments 0 and 1 are type and id; tag and visibleOnly are filled in below.
    ControlQuery query{args.optional<ControlType>(0), args.optional<int>(1), {}, false};
    if (args.given(2)) {
        // A given tag that is not text raises TypeMismatch instead of being converted.
        if (!args.isText(2)) runtime::raise(runtime::err::TypeMismatch);
        query.tag = args[2].asString();
    }
    query.visibleOnly = args.optional<bool>(3, false);
    return query;
}

}  // namespace

// --- CommandBar ---

CommandBar::CommandBar(Key, std::string name, BarType type, BarPosition position, bool builtIn, bool temporary)
    : name_(std::move(name)), type_(type), position_(position), builtIn_(builtIn), temporary_(temporary) {}

// A bar removed through remove() raises ObjectDisconnected from every member that calls this.
void CommandBar::check() const {
    if (deleted_) runtime::raise(runtime::err::ObjectDisconnected, "The command bar has been deleted.");
}

// The context is held weakly; once it is gone a change is kept in memory only, and barChanged
// itself decides whether anything is written.
void CommandBar::changed() {
    if (auto context = context_.lock()) context->barChanged(*this);
}

// Built-in bars and pop-up bars are reported false here even when the context would keep them.
bool CommandBar::kept() const {
    auto context = context_.lock();
    return context && !builtIn_ && !popup_.lock() && context->kept(*this);
}

std::string CommandBar::name() const {
    check();
    // A pop-up's bar has no name of its own; it reads as the pop-up's caption without '&'.
    if (auto popup = popup_.lock()) return popup->plainCaption();
    return name_;
}

BarPosition CommandBar::position() const {
    check();
    return position_;
}

void CommandBar::setPosition(BarPosition position) {
    check();
    position_ = position;
    changed();
}

bool CommandBar::visible() const {
    check();
    return visible_;
}

void CommandBar::setVisible(bool visible) {
    check();
    visible_ = visible;
    changed();
}

bool CommandBar::enabled() const {
    check();
    return enabled_;
}

void CommandBar::setEnabled(bool enabled) {
    check();
    enabled_ = enabled;
    changed();
}

// Does not call check(): a deleted bar reads as not shown instead of raising. A pop-up's bar is
// shown only while its pop-up is, up to the top bar.
bool CommandBar::shownToUser() const {
    if (deleted_ || !visible_) return false;
    auto popup = popup_.lock();
    return !popup || popup->shownToUser();
}

// For a pop-up's bar, the pop-up must be enabled and the bar holding it enabled for the user,
// recursing up to a top-level bar.
bool CommandBar::enabledForUser() const {
    if (!enabled_) return false;
    auto popup = popup_.lock();
    if (!popup) return true;
    auto holder = popup->parent();
    return popup->enabled() && holder && holder->enabledForUser();
}

// Position is found by pointer in context->bars, plus one; e.g. the third bar gives 3. A pop-up's
// bar, a lost context or a bar not in the list gives 0.
std::size_t CommandBar::index() const {
    check();
    auto context = context_.lock();
    if (!context || popup_.lock()) return 0;
    auto found = std::find_if(context->bars.begin(), context->bars.end(), [&](const CommandBarPtr& b) { return b.get() == this; });
    return found == context->bars.end() ? 0 : static_cast<std::size_t>(found - context->bars.begin()) + 1;
}

// Each call wraps this bar in a new CommandBarControls; shared_from_this needs the bar to be owned
// by a shared_ptr, as makeBar ensures.
std::shared_ptr<CommandBarControls> CommandBar::controls() const {
    check();
    return std::make_shared<CommandBarControls>(std::const_pointer_cast<CommandBar>(
        std::static_pointer_cast<const CommandBar>(shared_from_this())));
}

CommandBarControlPtr CommandBar::findControl(std::optional<ControlType> type, std::optional<int> id, std::string_view tag,
                                             bool visibleOnly, bool recursive) const {
    check();
    return findIn(controls_, ControlQuery{type, id, tag, visibleOnly}, recursive);
}

// Order matters: barRemoved runs while row_ still names the stored row, then the bar and its
// controls are marked deleted, and only then is it dropped from the window's list.
void CommandBar::remove() {
    check();
    // Pop-up bars are refused as well, with the same message.
    if (builtIn_ || popup_.lock()) runtime::raise(runtime::err::InvalidCall, "A built-in command bar cannot be deleted.");
    auto context = context_.lock();
    if (context) context->barRemoved(*this);
    deleted_ = true;
    for (const auto& control : controls_) control->forget();
    if (context) std::erase_if(context->bars, [&](const CommandBarPtr& b) { return b.get() == this; });
}

// Built once and shared by every bar; NameLocal returns the same text as Name.
const runtime::MemberTable& CommandBar::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<CommandBar>()
            .property("Name", &CommandBar::name)
            .property("NameLocal", &CommandBar::name)
            .property("Controls", &CommandBar::controls)
            .property("Visible", &CommandBar::visible, &CommandBar::setVisible)
            .property("Enabled", &CommandBar::enabled, &CommandBar::setEnabled)
            .property("Position", &CommandBar::position, &CommandBar::setPosition)
            .property("Type", &CommandBar::type)
            .property("BuiltIn", &CommandBar::builtIn)
            .property("Index", &CommandBar::index)
            .method("Delete", &CommandBar::remove)
            .method("FindControl", [](CommandBar& bar, runtime::Arguments& args) {
                const ControlQuery query = queryOf(args);
                // The fifth argument, Recursive, defaults to false.
                const bool recursive = args.optional<bool>(4, false);
                return bar.findControl(query.type, query.id, query.tag, query.visibleOnly, recursive);
            });
    return table;
}

// --- CommandBars ---

CommandBars::CommandBars(std::shared_ptr<detail::CommandBarsContext> context) : context_(std::move(context)) {}

CommandBars::~CommandBars() = default;

// build must run before load, since load matches anchor rows to built-in bars by name; the store
// is keyed "Explorer" in the namespace's state.
CommandBarsPtr CommandBars::openMainWindow(const Namespace& ns) {
    auto context = std::make_shared<detail::CommandBarsContext>();
    context->build(builtin::mainWindowLayout());
    context->store = std::make_unique<detail::CommandBarStore>(ns.state(), "Explorer");
    context->load();
    return std::make_shared<CommandBars>(context);
}

// No store is attached, so the context's kept() is false for everything and no change is written.
CommandBarsPtr CommandBars::forInspector(ItemKind kind) {
    auto context = std::make_shared<detail::CommandBarsContext>();
    context->build(builtin::inspectorLayout(kind));
    return std::make_shared<CommandBars>(context);
}

// Prefers the first visible menu bar, falls back to the first menu bar of any visibility, else
// nullptr.
CommandBarPtr CommandBars::activeMenuBar() const {
    for (const auto& bar : context_->bars) {
        if (bar->type() == BarType::MenuBar && bar->visible()) return bar;
    }
    for (const auto& bar : context_->bars) {
        if (bar->type() == BarType::MenuBar) return bar;
    }
    return nullptr;
}

std::size_t CommandBars::count() const { return context_->bars.size(); }

std::vector<CommandBarPtr> CommandBars::list() const { return context_->bars; }

// A position is 1-based: with three bars, 0 or 4 raises InvalidCall. A key is compared
// case-insensitively with name().
CommandBarPtr CommandBars::item(const runtime::CollectionIndex& at) const {
    const auto& bars = context_->bars;
    if (!at.isKey()) {
        if (at.position() < 1 || at.position() > bars.size()) runtime::raise(runtime::err::InvalidCall);
        return bars[at.position() - 1];
    }
    for (const auto& bar : bars) {
        if (runtime::equalsNoCase(bar->name(), at.key())) return bar;
    }
    runtime::raise(runtime::err::InvalidCall);
}

// Names are unique without regard to case. The unnamedBars counter only grows and skips taken
// names: if "Custom 1" was loaded and the counter is 0, the first unnamed bar becomes "Custom 2".
CommandBarPtr CommandBars::add(std::string name, BarPosition position, bool menuBar, bool temporary) {
    auto& bars = context_->bars;
    auto taken = [&](std::string_view candidate) {
        return std::any_of(bars.begin(), bars.end(), [&](const CommandBarPtr& b) { return runtime::equalsNoCase(b->name(), candidate); });
    };
    if (name.empty()) {
        do name = "Custom " + std::to_string(++context_->unnamedBars);
        while (taken(name));
    } else if (taken(name)) {
        runtime::raise(runtime::err::InvalidCall, "There is already a command bar named " + name + ".");
    }
    // A bar added here is never built in; menuBar only picks the type.
    CommandBarPtr bar = context_->makeBar(std::move(name), menuBar ? BarType::MenuBar : BarType::Normal, position, false, temporary);
    bars.push_back(bar);
    // Writes the new bar to the store when it is kept, that is not temporary and in a window with
    // a store.
    context_->barChanged(*bar);
    return bar;
}

CommandBarControlPtr CommandBars::findControl(std::optional<ControlType> type, std::optional<int> id, std::string_view tag,
                                              bool visibleOnly) const {
    // Bars are searched in list order, each always including its pop-ups.
    for (const auto& bar : context_->bars) {
        if (auto found = bar->findControl(type, id, tag, visibleOnly, true)) return found;
    }
    return nullptr;
}

CommandBarControlPtr CommandBars::findByCaption(std::string_view caption) const {
    // '&' is removed from the sought text too, so "&File" and "File" both find a control captioned
    // "&File".
    const std::string sought = runtime::replaceAll(caption, "&", "");
    // A std::function lets the lambda call itself. Unlike findIn, this is depth-first: a pop-up's
    // entries are searched before its later siblings, and hidden controls are skipped with
    // everything inside them.
    std::function<CommandBarControlPtr(const CommandBarPtr&)> search = [&](const CommandBarPtr& bar) -> CommandBarControlPtr {
        for (const auto& control : bar->controls()->list()) {
            if (!control->visible()) continue;
            if (runtime::equalsNoCase(control->plainCaption(), sought)) return control;
            if (control->type() == ControlType::Popup) {
                if (auto found = search(control->commandBar())) return found;
            }
        }
        return nullptr;
    };
    for (const auto& bar : context_->bars) {
        // Hidden bars are skipped with all their controls.
        if (!bar->visible()) continue;
        if (auto found = search(bar)) return found;
    }
    return nullptr;
}

// A second call for the same id replaces the earlier action.
void CommandBars::setBuiltInAction(int id, std::function<void()> action) { context_->builtInActions[id] = std::move(action); }

const runtime::MemberTable& CommandBars::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<CommandBars>()
            .property("Count", &CommandBars::count)
            .property("ActiveMenuBar", &CommandBars::activeMenuBar)
            .method("Item", &CommandBars::item)
            .method("Add",
                    [](CommandBars& bars, runtime::Arguments& args) {
                        // Add's arguments in order: name, position, menu bar, temporary.
                        const std::string name = args.optional<std::string>(0, {});
                        const auto position = args.optional<BarPosition>(1, BarPosition::Top);
                        const bool menuBar = args.optional<bool>(2, false);
                        const bool temporary = args.optional<bool>(3, false);
                        return bars.add(name, position, menuBar, temporary);
                    })
            .method("FindControl", [](CommandBars& bars, runtime::Arguments& args) {
                const ControlQuery query = queryOf(args);
                // There is no Recursive argument here: the collection's search always enters
                // pop-ups.
                return bars.findControl(query.type, query.id, query.tag, query.visibleOnly);
            });
    return table;
}

}  // namespace outlook
