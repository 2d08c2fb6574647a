/*
 * Implements one control on a command bar and the collection of controls on a bar. A control keeps
 * its properties in state_, and each setter reports the change to the bars' shared context,
 * reached through a weak pointer. Deleting marks the control and any pop-up bar beneath it as
 * deleted, after which every checked accessor raises ObjectDisconnected. click acts as the person
 * would and refuses hidden or disabled controls, execute skips those checks, and both raise Click
 * before the window's built-in action for the id. CommandBarControls reads its bar's live list and
 * adds controls, taking caption and entries from the built-in layouts when an id is given.
 */
#include "platform/outlook/session/command_bars.h"

#include "platform/outlook/session/builtin_controls.h"
#include "platform/outlook/session/detail/command_bars_context.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"
#include "platform/ui/user_failure.h"

#include <algorithm>

namespace outlook {

using runtime::Variant;

CommandBarControl::CommandBarControl(Key, ControlType type, int id, bool ofLayout, bool temporary)
    : type_(type), id_(id), ofLayout_(ofLayout), temporary_(temporary) {}

// Edit, Dropdown and ComboBox all report the combo box type; Custom falls through to the generic
// name.
std::string CommandBarControl::typeName() const {
    switch (type_) {
    case ControlType::Button: return "CommandBarButton";
    case ControlType::Popup: return "CommandBarPopup";
    case ControlType::Edit:
    case ControlType::Dropdown:
    case ControlType::ComboBox: return "CommandBarComboBox";
    case ControlType::Custom: break;
    }
    return "CommandBarControl";
}

// Each public accessor calls this first, so a deleted control raises instead of returning its last
// state.
void CommandBarControl::check() const {
    if (deleted_) runtime::raise(runtime::err::ObjectDisconnected, "The command bar control has been deleted.");
}

// When the context is gone the new value stays in memory only and nothing is reported.
void CommandBarControl::changed() {
    if (auto context = context_.lock()) context->controlChanged(*this);
}

// False once the context is gone; otherwise the context decides.
bool CommandBarControl::kept() const {
    auto context = context_.lock();
    return context && context->kept(*this);
}

std::string CommandBarControl::caption() const {
    check();
    return state_.caption;
}

void CommandBarControl::setCaption(std::string caption) {
    check();
    state_.caption = std::move(caption);
    changed();
}

std::string CommandBarControl::tag() const {
    check();
    return state_.tag;
}

void CommandBarControl::setTag(std::string tag) {
    check();
    state_.tag = std::move(tag);
    changed();
}

std::string CommandBarControl::toolTipText() const {
    check();
    return state_.toolTipText;
}

void CommandBarControl::setToolTipText(std::string text) {
    check();
    state_.toolTipText = std::move(text);
    changed();
}

int CommandBarControl::faceId() const {
    check();
    return state_.faceId;
}

void CommandBarControl::setFaceId(int faceId) {
    check();
    state_.faceId = faceId;
    changed();
}

ButtonStyle CommandBarControl::style() const {
    check();
    return state_.style;
}

void CommandBarControl::setStyle(ButtonStyle style) {
    check();
    state_.style = style;
    changed();
}

bool CommandBarControl::beginGroup() const {
    check();
    return state_.beginGroup;
}

void CommandBarControl::setBeginGroup(bool beginGroup) {
    check();
    state_.beginGroup = beginGroup;
    changed();
}

std::string CommandBarControl::onAction() const {
    check();
    return state_.onAction;
}

void CommandBarControl::setOnAction(std::string onAction) {
    check();
    state_.onAction = std::move(onAction);
    changed();
}

std::string CommandBarControl::parameter() const {
    check();
    return state_.parameter;
}

void CommandBarControl::setParameter(std::string parameter) {
    check();
    state_.parameter = std::move(parameter);
    changed();
}

bool CommandBarControl::visible() const {
    check();
    return state_.visible;
}

void CommandBarControl::setVisible(bool visible) {
    check();
    state_.visible = visible;
    changed();
}

bool CommandBarControl::enabled() const {
    check();
    return state_.enabled;
}

void CommandBarControl::setEnabled(bool enabled) {
    check();
    state_.enabled = enabled;
    changed();
}

// 1-based: the third control of its bar gives 3. A control whose bar no longer exists gives 0.
std::size_t CommandBarControl::index() const {
    check();
    auto bar = bar_.lock();
    if (!bar) return 0;
    auto found = std::find_if(bar->controls_.begin(), bar->controls_.end(),
                              [&](const CommandBarControlPtr& c) { return c.get() == this; });
    return static_cast<std::size_t>(found - bar->controls_.begin()) + 1;
}

CommandBarPtr CommandBarControl::parent() const {
    check();
    return bar_.lock();
}

// Only a pop-up has a bar beneath it; any other control raises NotSupported, which controls()
// passes on.
CommandBarPtr CommandBarControl::commandBar() const {
    check();
    if (!popupBar_) runtime::raise(runtime::err::NotSupported);
    return popupBar_;
}

std::shared_ptr<CommandBarControls> CommandBarControl::controls() const { return commandBar()->controls(); }

// Every ampersand is removed: "&Save and Close" becomes "Save and Close".
std::string CommandBarControl::plainCaption() const { return runtime::replaceAll(caption(), "&", ""); }

// Unlike the accessors this never raises: a deleted control is simply not shown. It also needs its
// bar to be shown, and it ignores enabled.
bool CommandBarControl::shownToUser() const {
    if (deleted_ || !state_.visible) return false;
    auto bar = bar_.lock();
    return bar && bar->shownToUser();
}

// Hidden is checked before disabled, so a hidden, disabled control reports "not visible"; both
// failures are ui::UserFailure, not runtime errors.
void CommandBarControl::click() {
    check();
    auto bar = bar_.lock();
    const std::string who = "'" + plainCaption() + "'";
    if (!shownToUser()) throw ui::UserFailure("cannot click " + who + ": it is not visible");
    const bool usable = state_.enabled && bar && bar->enabledForUser();
    if (!usable) throw ui::UserFailure("cannot click " + who + ": it is disabled");
    run();
}

// Only the deletion check applies; visibility and enabled are ignored.
void CommandBarControl::execute() {
    check();
    run();
}

// Click first, so a handler can stand in for the built-in action; the action runs only when
// nobody cancelled it and the window supplied one.
void CommandBarControl::run() {
    // Handlers get a shared pointer, and this local keeps the control alive while they run, even
    // when one deletes it.
    CommandBarControlPtr self = std::static_pointer_cast<CommandBarControl>(shared_from_this());
    bool cancelDefault = false;
    Click.raise(self, cancelDefault);
    // A handler can cancel or delete the control. A control that is not built in has no built-in
    // action to run.
    if (cancelDefault || !builtIn() || deleted_) return;
    auto context = context_.lock();
    if (!context) return;
    auto action = context->builtInActions.find(id_);
    if (action != context->builtInActions.end() && action->second) {
        // The copy is what runs, so reassigning this id's entry in builtInActions during the call
        // does not destroy the running function.
        const auto run = action->second;  // the action may replace itself
        run();
    }
}

// The context hears controlRemoved while the control still has its state. The control and its
// pop-up subtree are then marked deleted. Finally it leaves the bar's list, and the context hears
// the bar's new order.
void CommandBarControl::remove() {
    check();
    auto bar = bar_.lock();
    auto context = context_.lock();
    if (context) context->controlRemoved(*this);
    forget();
    if (bar) {
        std::erase_if(bar->controls_, [&](const CommandBarControlPtr& c) { return c.get() == this; });
        if (context) context->controlsMoved(*bar);
    }
}

// Recursive, so every control below a pop-up disconnects too, including those the caller still
// holds.
void CommandBarControl::forget() {
    deleted_ = true;
    row_ = 0;
    if (!popupBar_) return;
    popupBar_->deleted_ = true;
    for (auto& inner : popupBar_->controls_) inner->forget();
}

// Id, Type, BuiltIn, Index, Parent, CommandBar and Controls have no setter, so scripts can only
// read them.
const runtime::MemberTable& CommandBarControl::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<CommandBarControl>()
            .property("Caption", &CommandBarControl::caption, &CommandBarControl::setCaption)
            .property("Tag", &CommandBarControl::tag, &CommandBarControl::setTag)
            .property("ToolTipText", &CommandBarControl::toolTipText, &CommandBarControl::setToolTipText)
            .property("FaceId", &CommandBarControl::faceId, &CommandBarControl::setFaceId)
            .property("Style", &CommandBarControl::style, &CommandBarControl::setStyle)
            .property("BeginGroup", &CommandBarControl::beginGroup, &CommandBarControl::setBeginGroup)
            .property("OnAction", &CommandBarControl::onAction, &CommandBarControl::setOnAction)
            .property("Parameter", &CommandBarControl::parameter, &CommandBarControl::setParameter)
            .property("Visible", &CommandBarControl::visible, &CommandBarControl::setVisible)
            .property("Enabled", &CommandBarControl::enabled, &CommandBarControl::setEnabled)
            .property("Id", &CommandBarControl::id)
            .property("Type", &CommandBarControl::type)
            .property("BuiltIn", &CommandBarControl::builtIn)
            .property("Index", &CommandBarControl::index)
            .property("Parent", &CommandBarControl::parent)
            .property("CommandBar", &CommandBarControl::commandBar)
            .property("Controls", &CommandBarControl::controls)
            .method("Delete", &CommandBarControl::remove)
            .method("Execute", &CommandBarControl::execute);
    return table;
}

// --- CommandBarControls ---

namespace {

// Every collection call passes through here, so a deleted bar raises instead of listing stale
// controls.
const CommandBarPtr& barOf(const CommandBarPtr& bar) {
    if (bar->deleted()) runtime::raise(runtime::err::ObjectDisconnected, "The command bar has been deleted.");
    return bar;
}

}  // namespace

std::size_t CommandBarControls::count() const { return list().size(); }

// Returns a copy of the vector, so iterating it is unaffected by adds and deletes made meanwhile.
std::vector<CommandBarControlPtr> CommandBarControls::list() const { return barOf(bar_)->controls_; }

// A number is 1-based. A key matches the caption ignoring case and ampersands: "save and close"
// finds "&Save and Close", and the first match in bar order wins. Out of range or no match raises
// InvalidCall.
CommandBarControlPtr CommandBarControls::item(const runtime::CollectionIndex& at) const {
    const auto controls = list();
    if (!at.isKey()) {
        if (at.position() < 1 || at.position() > controls.size()) runtime::raise(runtime::err::InvalidCall);
        return controls[at.position() - 1];
    }
    const std::string sought = runtime::replaceAll(at.key(), "&", "");
    for (const auto& control : controls) {
        if (runtime::equalsNoCase(control->plainCaption(), sought)) return control;
    }
    runtime::raise(runtime::err::InvalidCall);
}

// Any id other than CustomControlId must be a built-in one, and its layout's type replaces the
// type argument. before is a 1-based insert position, and 0 appends: with 3 controls, 0 and 4 both
// insert at slot 3, 1 inserts first, and 5 raises. A control on a temporary bar is temporary too.
CommandBarControlPtr CommandBarControls::add(ControlType type, int id, std::string parameter, std::size_t before,
                                             bool temporary) {
    const CommandBarPtr& bar = barOf(bar_);
    auto context = bar->context_.lock();
    if (!context) runtime::raise(runtime::err::ObjectDisconnected, "The command bars have been closed.");
    const builtin::ControlLayout* model = nullptr;
    if (id != CustomControlId) {
        model = builtin::findBuiltIn(id);
        if (!model) runtime::raise(runtime::err::InvalidCall, "There is no built-in control " + std::to_string(id) + ".");
        type = model->type;
    }
    // Custom is never created as such; it becomes a button.
    if (type == ControlType::Custom) type = ControlType::Button;
    if (before > bar->controls_.size() + 1) runtime::raise(runtime::err::InvalidCall);
    const std::size_t at = before == 0 ? bar->controls_.size() : before - 1;
    CommandBarControlPtr control = context->makeControl(bar, type, id, false, temporary || bar->temporary_, at);
    control->state_.parameter = std::move(parameter);
    if (model) {
        control->state_.caption = model->caption;
        // A built-in control's tooltip is its caption without ampersands, and a pop-up gets its
        // layout's entries.
        control->state_.toolTipText = runtime::replaceAll(model->caption, "&", "");
        if (control->popupBar_) context->fill(control->popupBar_, model->entries);
    }
    // Reported only once caption, parameter and entries are set, so the context sees the finished
    // control; the bar's new order follows.
    context->controlChanged(*control);
    context->controlsMoved(*bar);
    return control;
}

const runtime::MemberTable& CommandBarControls::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<CommandBarControls>()
            .property("Count", &CommandBarControls::count)
            .method("Item", &CommandBarControls::item)
            .method("Add", [](CommandBarControls& controls, runtime::Arguments& args) {
                const auto type = args.optional<ControlType>(0, ControlType::Button);
                const int id = args.optional<int>(1, CustomControlId);
                const std::string parameter = args.optional<std::string>(2, {});
                const auto before = args.optional<std::size_t>(3, 0);
                const bool temporary = args.optional<bool>(4, false);
                return controls.add(type, id, parameter, before, temporary);
            });
    return table;
}

}  // namespace outlook
