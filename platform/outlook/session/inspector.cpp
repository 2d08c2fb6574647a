/*
 * Models item windows: an Inspector for each shown item and Inspectors, the list of those that are
 * open, raising events in the order set out in the comment below. getInspector makes an inspector,
 * raises NewInspector and then lets watchItem hook the item's Close and change events; display
 * runs the item's Open through beginOpen and creates the window. Each inspector keeps ended_,
 * closing_ and changed_, and end is the single exit: it drops the watches, raises Close, destroys
 * the window and takes the inspector out of Inspectors. Built-in page visibility is kept in
 * builtInPages_ under folded names; custom pages are the ModifiedFormPages made from the item.
 */
#include "platform/outlook/session/inspector.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/builtin_controls.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/message_box.h"

#include <algorithm>

namespace outlook {

// The order in which the mail client raised the events of an item window, kept here:
//   Display of an item without a window   -> Inspectors.NewInspector(inspector) (GetInspector
//                                            alone stops here), item Open(cancel); refused: the
//                                            inspector leaves Inspectors unseen, with no Close;
//                                            else the window shows, Inspector Activate
//   Display of an item shown already      -> Inspector Activate
//   Save and Close                        -> the button's Click(ctrl, cancelDefault); unless
//                                            cancelled: item Write(cancel) (a cancelled Write
//                                            keeps the window open), item Close(cancel),
//                                            Inspector Close, the window goes
//   Close(mode) and the close box         -> item Close(cancel) (cancelled: the window stays),
//                                            then Save's Write or the stored item read back;
//                                            the close box asks "Do you want to save changes?"
//                                            when the person changed the item; Inspector Close,
//                                            the window goes
//   Close of the item by code             -> item Close(cancel); not cancelled: Inspector Close
//                                            and the window goes, then the item saves or reads
//                                            back as its mode says
//   a window closing                      -> Activate of the window left active
namespace {

// The title of the "save changes" message box.
constexpr std::string_view ClientTitle = "Microsoft Outlook";

// A kind that lacks the property raises NotSupported, which becomes an empty string here, so
// titleOf moves on to its next choice or to "Untitled".
std::string textOf(const Item& item, std::string_view name) {
    std::string value;
    runtime::skipErrors({runtime::err::NotSupported}, [&] { value = runtime::trim(item.text(name)); });
    return value;
}

std::string kindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Mail: return "Message";
    case ItemKind::Appointment: return "Appointment";
    case ItemKind::Contact: return "Contact";
    case ItemKind::Task: return "Task";
    case ItemKind::Journal: return "Journal Entry";
    case ItemKind::Note: return "Note";
    case ItemKind::Post: return "Discussion";
    case ItemKind::DistributionList: return "Distribution List";
    case ItemKind::MeetingRequest: return "Meeting";
    case ItemKind::Report: return "Report";
    }
    return "Item";
}

// Contacts use FileAs and then FullName, distribution lists use DLName, and all others use
// Subject; a blank result gives "Untitled", as in "Untitled - Message" for a new mail.
std::string titleOf(const Item& item) {
    std::string title;
    switch (item.kind()) {
    case ItemKind::Contact:
        title = textOf(item, "FileAs");
        if (title.empty()) title = textOf(item, "FullName");
        break;
    case ItemKind::DistributionList: title = textOf(item, "DLName"); break;
    default: title = textOf(item, "Subject"); break;
    }
    return title.empty() ? "Untitled" : title;
}

// The pages of the client's own form for each kind.
std::vector<std::string_view> builtInPagesOf(ItemKind kind) {
    switch (kind) {
    case ItemKind::Mail:
    case ItemKind::Post:
    case ItemKind::Report: return {"Message", "All Fields"};
    case ItemKind::Contact: return {"General", "Details", "Activities", "Certificates", "All Fields"};
    case ItemKind::DistributionList: return {"Members", "Notes", "All Fields"};
    case ItemKind::Appointment:
    case ItemKind::MeetingRequest: return {"Appointment", "Attendee Availability", "All Fields"};
    case ItemKind::Task: return {"Task", "Details", "All Fields"};
    case ItemKind::Journal: return {"General", "All Fields"};
    // A note has no built-in pages, so ShowFormPage and HideFormPage on a note find custom pages
    // only.
    case ItemKind::Note: return {};
    }
    return {};
}

}  // namespace

// Pages come from the item's form once, when the inspector is made. Every built-in page starts
// shown and is keyed by folded case, so later lookups ignore case.
Inspector::Inspector(Key, std::weak_ptr<Application> application, ItemPtr item)
    : application_(std::move(application)), item_(std::move(item)), pages_(ModifiedFormPages::of(*item_)) {
    for (auto page : builtInPagesOf(item_->kind())) builtInPages_[runtime::foldCase(page)] = true;
}

// end destroys the window and sets window_ to NoWindow, so this only tears down a window that end
// never reached.
Inspector::~Inspector() {
    if (window_ != win::NoWindow) win::windows().destroy(window_);
}

// Raises ServerUnavailable when the application is gone or no longer running; callers that need
// the application go through here.
std::shared_ptr<Application> Inspector::application() const {
    auto application = application_.lock();
    if (!application || !application->isRunning()) runtime::raise(runtime::err::ServerUnavailable);
    return application;
}

// With a window, the live window text; without one, a title built from the item, such as "Untitled
// - Contact".
std::string Inspector::caption() const {
    if (isShown()) return win::windows().text(window_);
    return titleOf(*item_) + " - " + kindName(item_->kind());
}

// Returns a pointer into the map so show and hide can flip the flag in place; null means no
// built-in page has that name.
bool* Inspector::builtInPage(std::string_view name) {
    auto page = builtInPages_.find(runtime::foldCase(runtime::trim(name)));
    return page == builtInPages_.end() ? nullptr : &page->second;
}

void Inspector::showFormPage(std::string_view name) {
    // Custom pages are looked up first, so a custom page named like a built-in page takes its
    // place; an unknown name raises InvalidCall quoting the name untrimmed.
    if (auto custom = pages_->find(runtime::trim(name))) return custom->setVisible(true);
    bool* shown = builtInPage(name);
    if (!shown) runtime::raise(runtime::err::InvalidCall, "The form has no page " + std::string(name) + ".");
    *shown = true;
}

void Inspector::hideFormPage(std::string_view name) {
    if (auto custom = pages_->find(runtime::trim(name))) return custom->setVisible(false);
    bool* shown = builtInPage(name);
    if (!shown) runtime::raise(runtime::err::InvalidCall, "The form has no page " + std::string(name) + ".");
    *shown = false;
}

// Unlike show and hide, an unknown name gives false instead of raising.
bool Inspector::isFormPageShown(std::string_view name) const {
    if (auto custom = pages_->find(runtime::trim(name))) return custom->visible();
    auto page = builtInPages_.find(runtime::foldCase(runtime::trim(name)));
    return page != builtInPages_.end() && page->second;
}

void Inspector::makeCommandBars() {
    commandBars_ = CommandBars::forInspector(item_->kind());
    // Each button action holds only a weak pointer, so the command bars never keep the inspector
    // alive, and the action does nothing once the inspector is gone or no longer open.
    auto weak = std::weak_ptr<Object>(weak_from_this());
    auto act = [weak](auto action) {
        return [weak, action] {
            if (auto inspector = std::static_pointer_cast<Inspector>(weak.lock()); inspector && inspector->isOpen()) {
                action(*inspector);
            }
        };
    };
    commandBars_->setBuiltInAction(builtin::Save, act([](Inspector& inspector) { inspector.save(); }));
    commandBars_->setBuiltInAction(builtin::SaveAndClose, act([](Inspector& inspector) { inspector.saveAndClose(); }));
    commandBars_->setBuiltInAction(builtin::Close,
                                   act([](Inspector& inspector) { inspector.close(CloseMode::PromptForSave); }));
    commandBars_->setBuiltInAction(builtin::Delete, act([](Inspector& inspector) {
        const ItemPtr item = inspector.item_;
        // The item is removed only if the Discard close went through; a cancelled Close leaves
        // both the window and the item.
        if (inspector.close(CloseMode::Discard)) item->remove();
    }));
    commandBars_->setBuiltInAction(builtin::Send, act([](Inspector& inspector) {
        const ItemPtr item = inspector.item_;
        inspector.application()->send(item);
    }));
}

void Inspector::show() {
    // The caption is computed before the window exists, so it comes from the item.
    window_ = win::windows().create(caption());
    activate();
}

void Inspector::activate() {
    if (ended_) return;
    // Without a window, the call goes through display, which shows the window and comes back here
    // through show.
    if (!isShown()) {
        application()->inspectors()->display(item_);
        return;
    }
    // Stamps this inspector with the application's next activation number before the window is
    // brought forward.
    activatedAt_ = application()->nextActivation();
    win::windows().activate(window_);
    Activate.raise();
}

// Connected after NewInspector, so this handler runs after those the add-in connected then and
// sees whether one of them cancelled the Close.
void Inspector::watchItem() {
    if (ended_) return;
    auto weak = std::weak_ptr<Object>(weak_from_this());
    auto self = [weak] { return std::static_pointer_cast<Inspector>(weak.lock()); };
    // Ends the inspector only when no earlier handler cancelled and close() is not running;
    // close() ends the inspector itself once its prompt is done. The connections are kept in
    // watches_ so that end can drop them.
    watches_.push_back(item_->Close.connect([self](bool& cancel) {
        auto inspector = self();
        if (inspector && !cancel && !inspector->closing_) inspector->end(true);
    }));
    // Any property change sets changed_, which decides whether the close box asks to save.
    watches_.push_back(item_->PropertyChange.connect([self](const std::string&) {
        if (auto inspector = self()) inspector->changed_ = true;
    }));
    watches_.push_back(item_->CustomPropertyChange.connect([self](const std::string&) {
        if (auto inspector = self()) inspector->changed_ = true;
    }));
}

// True for an unsaved item that was stored before (it has an entry id) or was changed while shown;
// a new item left untouched is closed without asking.
bool Inspector::changedWhileOpen() const { return !item_->saved() && (!item_->entryId().empty() || changed_); }

bool Inspector::closeItem(CloseMode mode) {
    bool closeCancelled = false;
    bool writeCancelled = false;
    // The probes, connected last, record the cancel flag as the earlier handlers left it; Write is
    // watched too because a Save close writes the item.
    auto closeProbe = item_->Close.connect([&](bool& cancel) { closeCancelled = cancel; });
    auto writeProbe = item_->Write.connect([&](bool& cancel) { writeCancelled = cancel; });
    item_->close(mode);
    return !closeCancelled && !writeCancelled;
}

bool Inspector::saveItem() {
    bool cancelled = false;
    auto probe = item_->Write.connect([&](bool& cancel) { cancelled = cancel; });
    item_->save();
    return !cancelled;
}

bool Inspector::save() {
    if (ended_) return false;
    return saveItem();
}

bool Inspector::saveAndClose() {
    if (ended_) return false;
    return saveItem() && close(CloseMode::Save);
}

bool Inspector::close(CloseMode mode) {
    // An inspector that has already ended counts as closed.
    if (ended_) return true;
    // A close asked for while this one runs (from a Close handler) is left to this one.
    if (closing_) return false;
    closing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{closing_};
    auto keep = shared_from_this();

    if (!closeItem(mode)) return false;
    // Asks only for PromptForSave: Yes saves (a cancelled Write keeps the window open), No reads
    // the stored item back, and Cancel keeps the window.
    if (mode == CloseMode::PromptForSave && changedWhileOpen()) {
        const int answer = ui::msgBox("Do you want to save changes?", ui::vbYesNoCancel | ui::vbExclamation,
                                      std::string(ClientTitle));
        if (answer == ui::vbCancel) return false;
        if (answer == ui::vbYes && !saveItem()) return false;
        if (answer == ui::vbNo) item_->state()->reloadItem(*item_);
    }
    end(true);
    return true;
}

void Inspector::end(bool raiseClose) {
    // raiseClose is false for an inspector whose Open was refused or threw, so it leaves with no
    // Close, as the event order above says.
    if (ended_) return;
    ended_ = true;
    auto keep = shared_from_this();
    watches_.clear();
    if (raiseClose) Close.raise();
    const bool hadWindow = isShown();
    if (hadWindow) {
        win::windows().destroy(window_);
        window_ = win::NoWindow;
    }
    if (auto application = application_.lock()) {
        application->inspectors()->forget(*this);
        // windowClosed is called only when a window actually went away, so an inspector that was
        // never shown does not make the client activate another window.
        if (hadWindow) application->windowClosed();
    }
}

const runtime::MemberTable& Inspector::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Inspector>()
            .property("CurrentItem", &Inspector::currentItem)
            .property("Caption", &Inspector::caption)
            .property("CommandBars", &Inspector::commandBars)
            .property("ModifiedFormPages", &Inspector::modifiedFormPages)
            .property("WindowState", &Inspector::windowState, &Inspector::setWindowState)
            .method("Activate", &Inspector::activate)
            .method("Close",
                    [](Inspector& inspector, runtime::Arguments& args) {
                        // The CloseMode argument is required; whether the close succeeded is not
                        // returned to the script.
                        inspector.close(args.required<CloseMode>(0));
                    },
                    runtime::Arity{1})
            .method("ShowFormPage", &Inspector::showFormPage, runtime::Arity{1})
            .method("HideFormPage", &Inspector::hideFormPage, runtime::Arity{1});
    return table;
}

InspectorPtr Inspectors::item(std::size_t position) const { return list_[detail::indexOf(position, list_.size())]; }

// Matches by the identity of the item object, so two objects for the same stored item get separate
// inspectors.
InspectorPtr Inspectors::find(const Item& item) const {
    auto found = std::find_if(list_.begin(), list_.end(),
                              [&](const InspectorPtr& inspector) { return inspector->currentItem().get() == &item; });
    return found == list_.end() ? nullptr : *found;
}

InspectorPtr Inspectors::getInspector(const ItemPtr& item) {
    if (!item) runtime::raise(runtime::err::ObjectRequired);
    if (auto found = find(*item)) return found;
    auto application = application_.lock();
    if (!application || !application->isRunning()) runtime::raise(runtime::err::ServerUnavailable);
    // The inspector is listed and NewInspector is raised before watchItem, so handlers that the
    // add-in connects during NewInspector run before the inspector's own.
    auto inspector = std::make_shared<Inspector>(Inspector::Key{}, application, item);
    inspector->makeCommandBars();
    list_.push_back(inspector);
    NewInspector.raise(inspector);
    inspector->watchItem();
    return inspector;
}

InspectorPtr Inspectors::display(const ItemPtr& item) {
    InspectorPtr inspector = getInspector(item);
    // Null when the inspector ended during NewInspector or the item's Open, or when Open was
    // cancelled; an exception from beginOpen ends the inspector without a Close and is thrown
    // again.
    if (!inspector->isOpen()) return nullptr;
    if (inspector->isShown()) {
        inspector->activate();
        return inspector;
    }
    bool opened = false;
    try {
        opened = item->beginOpen();
    } catch (...) {
        inspector->end(false);
        throw;
    }
    if (!opened) {
        inspector->end(false);
        return nullptr;
    }
    // An Open handler may have closed the inspector even though Open was not cancelled.
    if (!inspector->isOpen()) return nullptr;
    inspector->show();
    return inspector;
}

void Inspectors::forget(const Inspector& inspector) {
    std::erase_if(list_, [&](const InspectorPtr& listed) { return listed.get() == &inspector; });
}

const runtime::MemberTable& Inspectors::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<Inspectors>()
                                                  .property("Count", &Inspectors::count)
                                                  .method("Item", &Inspectors::item, runtime::Arity{1});
    return table;
}

// Both free functions reach the item's application and hand the call to its Inspectors; a null
// item raises ObjectRequired.
InspectorPtr display(const ItemPtr& item) {
    if (!item) runtime::raise(runtime::err::ObjectRequired);
    return Application::of(*item)->inspectors()->display(item);
}

InspectorPtr getInspector(const ItemPtr& item) {
    if (!item) runtime::raise(runtime::err::ObjectRequired);
    return Application::of(*item)->inspectors()->getInspector(item);
}

}  // namespace outlook
