#include "platform/outlook/session/explorer.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/ui/user_failure.h"

#include <algorithm>

namespace outlook {

namespace {

constexpr std::string_view CaptionEnd = " - Microsoft Outlook";

runtime::Variant objectOrNothing(const runtime::ObjectPtr& object) {
    return object ? runtime::Variant(object) : runtime::Variant();
}

}  // namespace

ItemPtr Selection::item(std::size_t position) const { return items_[detail::indexOf(position, items_.size())]; }

runtime::Variant Selection::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Count")) return static_cast<std::int64_t>(count());
    return Object::getProperty(name);
}

runtime::Variant Selection::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    if (runtime::equalsNoCase(method, "Item") && !args.empty()) {
        return item(static_cast<std::size_t>(runtime::toLong(args[0])));
    }
    return Object::invoke(method, args);
}

runtime::ObjectPtr Panes::item(const runtime::Variant& at) const {
    if (at.kind() == runtime::VariantKind::String) {
        if (!runtime::equalsNoCase(runtime::trim(at.asString()), "OutlookBar")) {
            runtime::raise(runtime::err::InvalidCall, "The window has no pane " + at.asString() + ".");
        }
        return outlookBar_;
    }
    detail::indexOf(static_cast<std::size_t>(runtime::toLong(at)), count());
    return outlookBar_;
}

runtime::Variant Panes::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Count")) return static_cast<std::int64_t>(count());
    return Object::getProperty(name);
}

runtime::Variant Panes::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    if (runtime::equalsNoCase(method, "Item") && !args.empty()) return item(args[0]);
    return Object::invoke(method, args);
}

Explorer::Explorer(Key, std::weak_ptr<Application> application, FolderPtr folder)
    : application_(std::move(application)), folder_(std::move(folder)) {}

ExplorerPtr Explorer::create(const std::shared_ptr<Application>& application, FolderPtr folder) {
    return std::make_shared<Explorer>(Key{}, application, std::move(folder));
}

std::shared_ptr<Application> Explorer::application() const {
    auto application = application_.lock();
    if (!application || !application->isRunning()) runtime::raise(runtime::err::ServerUnavailable);
    return application;
}

std::shared_ptr<CommandBars> Explorer::commandBars() const { return application()->commandBars(); }

std::shared_ptr<Panes> Explorer::panes() const { return std::make_shared<Panes>(application()->outlookBar()); }

std::string Explorer::caption() const { return isShown() ? win::windows().text(window_) : std::string(); }

std::string Explorer::captionText() const { return (folder_ ? folder_->name() : webPage_) + std::string(CaptionEnd); }

bool Explorer::setCurrentFolder(const FolderPtr& folder) {
    if (!folder) runtime::raise(runtime::err::ObjectRequired);
    if (folder_ && folder_->id() == folder->id()) return true;
    return switchTo(folder, {});
}

bool Explorer::showWebPage(std::string_view address) {
    if (runtime::trim(address).empty()) runtime::raise(runtime::err::InvalidCall, "A web page needs an address.");
    return switchTo(nullptr, address);
}

bool Explorer::switchTo(const FolderPtr& folder, std::string_view webPage) {
    bool cancel = false;
    BeforeFolderSwitch.raise(folder, cancel);
    if (cancel) return false;
    folder_ = folder;
    webPage_ = std::string(webPage);
    selection_.clear();
    if (isShown()) win::windows().setText(window_, captionText());
    FolderSwitch.raise();
    SelectionChange.raise();
    return true;
}

void Explorer::select(std::vector<ItemPtr> items) {
    if (!isShown()) throw ui::UserFailure("nobody can select items in a main window that is not shown");
    for (const auto& item : items) {
        if (!item || !folder_ || item->entryId().empty() || item->parent()->id() != folder_->id()) {
            throw ui::UserFailure("the main window does not show the item to select");
        }
    }
    selection_ = std::move(items);
    SelectionChange.raise();
}

void Explorer::display() {
    if (isShown() || closed_) return;
    auto application = this->application();
    window_ = win::windows().create(captionText());
    auto self = std::static_pointer_cast<Explorer>(shared_from_this());
    application->explorers()->list_.push_back(self);
    application->explorers()->NewExplorer.raise(self);
    activate();
}

void Explorer::activate() {
    if (closed_) return;
    if (!isShown()) return display();
    activatedAt_ = application()->nextActivation();
    win::windows().activate(window_);
    Activate.raise();
}

// The window's Close is raised while the explorer still counts among the explorers, so a handler
// sees how many windows the client has left; then the window goes.
void Explorer::close() {
    if (closed_ || !isShown()) return;
    closed_ = true;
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

runtime::Variant Explorer::getProperty(std::string_view name) {
    const std::string key = runtime::foldCase(name);
    if (key == "caption") return caption();
    if (key == "currentfolder") return objectOrNothing(folder_);
    if (key == "selection") return selection();
    if (key == "commandbars") return commandBars();
    if (key == "panes") return panes();
    return Object::getProperty(name);
}

void Explorer::setProperty(std::string_view name, const runtime::Variant& value) {
    if (runtime::equalsNoCase(name, "CurrentFolder")) {
        auto folder = std::dynamic_pointer_cast<Folder>(value.asObject());
        if (!folder) runtime::raise(runtime::err::TypeMismatch);
        setCurrentFolder(folder);
        return;
    }
    Object::setProperty(name, value);
}

runtime::Variant Explorer::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    const std::string key = runtime::foldCase(method);
    if (key == "activate") {
        activate();
        return {};
    }
    if (key == "display") {
        display();
        return {};
    }
    if (key == "close") {
        close();
        return {};
    }
    return Object::invoke(method, args);
}

ExplorerPtr Explorers::item(std::size_t position) const { return list_[detail::indexOf(position, list_.size())]; }

ExplorerPtr Explorers::add(const FolderPtr& folder) {
    if (!folder) runtime::raise(runtime::err::ObjectRequired);
    auto application = application_.lock();
    if (!application || !application->isRunning()) runtime::raise(runtime::err::ServerUnavailable);
    return Explorer::create(application, folder);
}

runtime::Variant Explorers::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Count")) return static_cast<std::int64_t>(count());
    return Object::getProperty(name);
}

runtime::Variant Explorers::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    const std::string key = runtime::foldCase(method);
    if (key == "item" && !args.empty()) return item(static_cast<std::size_t>(runtime::toLong(args[0])));
    if (key == "add" && !args.empty()) {
        auto folder = std::dynamic_pointer_cast<Folder>(args[0].asObject());
        if (!folder) runtime::raise(runtime::err::TypeMismatch);
        return add(folder);
    }
    return Object::invoke(method, args);
}

}  // namespace outlook
