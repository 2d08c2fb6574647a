/*
 * Implements the script-facing main windows: an explorer is created without a window, and Display
 * creates one, adds the explorer to the application's list, raises NewExplorer and then activates
 * it. Switching to a folder or a web page goes through switchTo, which lets BeforeFolderSwitch
 * cancel before any state changes and then clears the selection. Close raises Close while the
 * explorer is still listed, destroys the window, drops it from the list and tells the application.
 * Each explorer reaches the application through a weak pointer, and its command bars and Outlook
 * Bar pane are the application's single shared ones.
 */
#include "platform/outlook/session/explorer.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"
#include "platform/ui/user_failure.h"

#include <algorithm>

namespace outlook {

namespace {

// Appended to the folder name or the web page address to form the window caption.
constexpr std::string_view CaptionEnd = " - Microsoft Outlook";

// Turns a null object into an empty Variant so a script reads no object rather than a null
// reference.
runtime::Variant objectOrNothing(const runtime::ObjectPtr& object) {
    return object ? runtime::Variant(object) : runtime::Variant();
}

}  // namespace

ItemPtr Selection::item(std::size_t position) const { return items_[detail::indexOf(position, items_.size())]; }

const runtime::MemberTable& Selection::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<Selection>()
                                                  .property("Count", &Selection::count)
                                                  .method("Item", &Selection::item, runtime::Arity{1});
    return table;
}

// A name must equal "OutlookBar" after trimming, ignoring case, so " outlookbar " finds the pane.
runtime::ObjectPtr Panes::item(const runtime::Variant& at) const {
    if (at.kind() == runtime::VariantKind::String) {
        if (!runtime::equalsNoCase(runtime::trim(at.asString()), "OutlookBar")) {
            runtime::raise(runtime::err::InvalidCall, "The window has no pane " + at.asString() + ".");
        }
        return outlookBar_;
    }
    // The position only goes through the range check and its result is dropped, because the
    // Outlook Bar is the only pane any valid position can reach.
    detail::indexOf(static_cast<std::size_t>(runtime::toLong(at)), count());
    return outlookBar_;
}

const runtime::MemberTable& Panes::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<Panes>()
                                                  .property("Count", &Panes::count)
                                                  .method("Item", &Panes::item, runtime::Arity{1});
    return table;
}

Explorer::Explorer(Key, std::weak_ptr<Application> application, FolderPtr folder)
    : application_(std::move(application)), folder_(std::move(folder)) {}

ExplorerPtr Explorer::create(const std::shared_ptr<Application>& application, FolderPtr folder) {
    return std::make_shared<Explorer>(Key{}, application, std::move(folder));
}

// Every member that needs the application comes through here, so a released or stopped application
// raises ServerUnavailable instead of acting on a dead session.
std::shared_ptr<Application> Explorer::application() const {
    auto application = application_.lock();
    if (!application || !application->isRunning()) runtime::raise(runtime::err::ServerUnavailable);
    return application;
}

std::shared_ptr<CommandBars> Explorer::commandBars() const { return application()->commandBars(); }

// Builds a new Panes wrapper on each call, but every wrapper holds the application's one Outlook
// Bar pane.
std::shared_ptr<Panes> Explorer::panes() const { return std::make_shared<Panes>(application()->outlookBar()); }

std::string Explorer::caption() const { return isShown() ? win::windows().text(window_) : std::string(); }

// A folder named "Inbox" gives "Inbox" plus the suffix; with no folder, the web page address
// stands in its place.
std::string Explorer::captionText() const { return (folder_ ? folder_->name() : webPage_) + std::string(CaptionEnd); }

bool Explorer::setCurrentFolder(const FolderPtr& folder) {
    if (!folder) runtime::raise(runtime::err::ObjectRequired);
    // Picking the folder already shown, compared by id, raises no events and counts as success.
    if (folder_ && folder_->id() == folder->id()) return true;
    return switchTo(folder, {});
}

bool Explorer::showWebPage(std::string_view address) {
    if (runtime::trim(address).empty()) runtime::raise(runtime::err::InvalidCall, "A web page needs an address.");
    return switchTo(nullptr, address);
}

// BeforeFolderSwitch runs before anything changes, so a cancel leaves the folder, page, selection
// and caption untouched. The selection is cleared before FolderSwitch, so its handlers already see
// nothing selected.
bool Explorer::switchTo(const FolderPtr& folder, std::string_view webPage) {
    bool cancel = false;
    BeforeFolderSwitch.raise(folder, cancel);
    if (cancel) return false;
    folder_ = folder;
    webPage_ = std::string(webPage);
    selection_.clear();
    // A window that is not shown keeps no caption; display builds it from captionText when the
    // window is created.
    if (isShown()) win::windows().setText(window_, captionText());
    FolderSwitch.raise();
    SelectionChange.raise();
    return true;
}

void Explorer::select(std::vector<ItemPtr> items) {
    if (!isShown()) throw ui::UserFailure("nobody can select items in a main window that is not shown");
    for (const auto& item : items) {
        // While a web page is shown, folder_ is null, so any non-empty selection fails; an empty
        // list passes and clears the selection.
        if (!item || !folder_ || item->entryId().empty() || item->parent()->id() != folder_->id()) {
            throw ui::UserFailure("the main window does not show the item to select");
        }
    }
    selection_ = std::move(items);
    SelectionChange.raise();
}

void Explorer::display() {
    // A closed explorer never gets a window again, even though closed_ is only set by close.
    if (isShown() || closed_) return;
    auto application = this->application();
    window_ = win::windows().create(captionText());
    auto self = std::static_pointer_cast<Explorer>(shared_from_this());
    // The explorer joins the list before NewExplorer fires, so handlers count it among the
    // explorers.
    application->explorers()->list_.push_back(self);
    application->explorers()->NewExplorer.raise(self);
    activate();
}

void Explorer::activate() {
    if (closed_) return;
    if (!isShown()) return display();
    // Stamps the explorer from the application's counter, so the one activated last has the
    // largest value.
    activatedAt_ = application()->nextActivation();
    win::windows().activate(window_);
    Activate.raise();
}

// The window's Close is raised while the explorer still counts among the explorers, so a handler
// sees how many windows the client has left; then the window goes.
void Explorer::close() {
    if (closed_ || !isShown()) return;
    // closed_ is set before Close fires, so a handler that calls Close again returns at once.
    closed_ = true;
    // Holds a reference so erasing the explorer from the list cannot destroy it while this call
    // still runs.
    auto keep = shared_from_this();
    Close.raise();
    destroyWindow();
    if (auto application = application_.lock()) {
        std::erase(application->explorers()->list_, keep);
        application->windowClosed();
    }
}

void Explorer::destroyWindow() {
    if (window_ == win::NoWindow) return;
    win::windows().destroy(window_);
    window_ = win::NoWindow;
}

const runtime::MemberTable& Explorer::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Explorer>()
            .property("Caption", &Explorer::caption)
            .property("CurrentFolder", [](Explorer& explorer) { return objectOrNothing(explorer.currentFolder()); },
                      &Explorer::setCurrentFolder)
            .property("Selection", &Explorer::selection)
            .property("CommandBars", &Explorer::commandBars)
            .property("Panes", &Explorer::panes)
            .method("Activate", &Explorer::activate)
            .method("Display", &Explorer::display)
            .method("Close", &Explorer::close);
    return table;
}

ExplorerPtr Explorers::item(std::size_t position) const { return list_[detail::indexOf(position, list_.size())]; }

ExplorerPtr Explorers::add(const FolderPtr& folder) {
    if (!folder) runtime::raise(runtime::err::ObjectRequired);
    auto application = application_.lock();
    if (!application || !application->isRunning()) runtime::raise(runtime::err::ServerUnavailable);
    // The new explorer is not yet in the list; it joins the list only when display runs.
    return Explorer::create(application, folder);
}

const runtime::MemberTable& Explorers::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<Explorers>()
                                                  .property("Count", &Explorers::count)
                                                  .method("Item", &Explorers::item, runtime::Arity{1})
                                                  .method("Add", &Explorers::add, runtime::Arity{1});
    return table;
}

}  // namespace outlook
