/*
 * Plays the person at the mail client against one Application. startSession checks that no client
 * runs, takes the profile lock, and hands that lock into the started Application. Every action
 * then goes through requireSession, mainWindow or requireShown, which raise UserFailure for what a
 * person could not do. Item-window actions first bring the window to the front. Actions on data go
 * to the items, folders and command bars the application exposes. endSession drops the application
 * only when quit succeeds, and the destructor terminates one still held.
 */
#include "platform/outlook/session/session_user.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/user_failure.h"

namespace outlook {

SessionUser::SessionUser(SessionOptions options) : options_(std::move(options)) {}

SessionUser::~SessionUser() {
    if (!application_) return;
    try {
        // Any exception is swallowed because a destructor must not throw.
        application_->terminate();
    } catch (...) {
        // The process is ending anyway.
    }
}

const std::shared_ptr<Application>& SessionUser::startSession() {
    // The session check comes first, so a second start from the same user reports a UserFailure
    // rather than a runtime error.
    if (inSession()) throw ui::UserFailure("a session of the mail client runs already");
    // Checked before the lock: this process would otherwise wait for itself.
    if (Application::running()) runtime::raise(runtime::err::InvalidCall, "The mail client is running already.");
    // If the profile is in use and waiting is refused, or the lock cannot be taken, take raises
    // and nothing is started.
    ProfileLock profile = ProfileLock::take(options_.profile, options_.whenProfileInUse);
    // The user is set on the store before the application starts, so the started client already
    // sees it; an empty option leaves the store's own user.
    if (!options_.currentUser.empty()) Namespace::openProfile(options_.profile)->setCurrentUser(options_.currentUser);
    application_ = Application::start(std::move(profile), options_.withWindow);
    return application_;
}

bool SessionUser::endSession() {
    requireSession();
    // When quit fails the application is kept, so the session still counts as running.
    if (!application_->quit()) return false;
    application_.reset();
    return true;
}

// Both conditions are checked because the application can stop on its own, for example when its
// last main window closes, while the pointer is still held.
bool SessionUser::inSession() const { return application_ && application_->isRunning(); }

void SessionUser::requireSession() const {
    if (!inSession()) throw ui::UserFailure("no session of the mail client runs");
}

void SessionUser::requireShown(const InspectorPtr& window) const {
    requireSession();
    if (!window || !window->isShown()) throw ui::UserFailure("the item window is not open");
    // A person acts in a window by bringing it to the front first.
    if (application_->activeInspector() != window) window->activate();
}

const std::shared_ptr<Application>& SessionUser::application() const {
    requireSession();
    return application_;
}

std::shared_ptr<Namespace> SessionUser::store() const { return application()->session(); }

ExplorerPtr SessionUser::mainWindow() const {
    auto explorer = application()->activeExplorer();
    if (!explorer || !explorer->isShown()) throw ui::UserFailure("the mail client shows no main window");
    return explorer;
}

ImportReport SessionUser::deliver(const std::filesystem::path& file, const MailImportOptions& options) {
    return application()->deliver(file, options);
}

void SessionUser::deliver(const ItemPtr& mail) { application()->deliver(mail); }

void SessionUser::wait() {
    requireSession();
    ui::desktop().doEvents();
}

bool SessionUser::switchFolder(const FolderPtr& folder) { return mainWindow()->setCurrentFolder(folder); }

void SessionUser::select(std::vector<ItemPtr> items) { mainWindow()->select(std::move(items)); }

void SessionUser::deleteItem(const ItemPtr& item) {
    mainWindow()->select({item});
    // Any open window on the item is closed without asking to save, so the removal does not leave
    // a window on a gone item.
    if (auto window = application_->inspectors()->find(*item)) window->close(CloseMode::Discard);
    item->remove();
}

bool SessionUser::editInView(std::string_view column, const runtime::Variant& value) {
    const auto selection = mainWindow()->selection();
    if (selection->count() == 0) throw ui::UserFailure("nothing is selected in the main window");
    // Selection positions start at 1, so this is the first item selected.
    const ItemPtr item = selection->item(1);
    // A non-empty result means set raised NotSupported for that name; only then is the name tried
    // as a user property.
    const auto unknown = runtime::skipErrors({runtime::err::NotSupported}, [&] { item->set(column, value); });
    if (unknown) {
        auto field = item->userProperties()->find(column);
        if (!field) throw ui::UserFailure("the table view has no column " + std::string(column));
        field->setValue(value);
    }
    return item->save();
}

ExplorerPtr SessionUser::openMainWindow() {
    const ExplorerPtr front = mainWindow();
    // When the front window shows no folder, the new window opens on the Inbox.
    const FolderPtr folder =
        front->currentFolder() ? front->currentFolder() : store()->getDefaultFolder(DefaultFolder::Inbox);
    ExplorerPtr second = application_->explorers()->add(folder);
    second->display();
    return second;
}

void SessionUser::closeMainWindow() { mainWindow()->close(); }

ItemPtr SessionUser::drop(const ItemPtr& item, const FolderPtr& folder) {
    mainWindow()->select({item});
    return item->move(folder);
}

void SessionUser::click(std::string_view caption) {
    // Called only for its check that a shown main window exists.
    mainWindow();
    auto button = application_->commandBars()->findByCaption(caption);
    if (!button) throw ui::UserFailure("the main window has no button " + std::string(caption));
    button->click();
}

bool SessionUser::openShortcut(std::string_view name) {
    const ExplorerPtr window = mainWindow();
    for (const auto& group : application_->outlookBar()->groups()->list()) {
        for (const auto& shortcut : group->shortcuts()->list()) {
            // The requested name is trimmed and compared without case; the first match across all
            // groups wins, so later duplicates are never reached.
            if (!runtime::equalsNoCase(shortcut->name(), runtime::trim(name))) continue;
            // A folder shortcut wins; without a folder, only a string target can be opened, as a
            // web page.
            if (auto folder = shortcut->folder()) return window->setCurrentFolder(folder);
            const runtime::Variant& target = shortcut->target();
            if (target.kind() != runtime::VariantKind::String) {
                throw ui::UserFailure("the shortcut " + std::string(name) + " leads nowhere");
            }
            return window->showWebPage(target.asString());
        }
    }
    // Reached only when no group has a shortcut of that name.
    throw ui::UserFailure("the Outlook Bar has no shortcut " + std::string(name));
}

InspectorPtr SessionUser::open(const ItemPtr& item) {
    requireSession();
    return application_->inspectors()->display(item);
}

InspectorPtr SessionUser::compose(ItemType type) { return open(application()->createItem(type)); }

void SessionUser::type(const InspectorPtr& window, std::string_view property, const runtime::Variant& value) {
    requireShown(window);
    const ItemPtr& item = window->currentItem();
    // Same fallback as editInView: a NotSupported standard property falls back to a user property
    // of that name.
    const auto unknown = runtime::skipErrors({runtime::err::NotSupported}, [&] { item->set(property, value); });
    if (!unknown) return;
    auto field = item->userProperties()->find(property);
    if (!field) throw ui::UserFailure("the person cannot type into " + std::string(property) + " of the item");
    field->setValue(value);
}

bool SessionUser::save(const InspectorPtr& window) {
    requireShown(window);
    return window->save();
}

bool SessionUser::saveAndClose(const InspectorPtr& window) {
    requireShown(window);
    return window->saveAndClose();
}

bool SessionUser::close(const InspectorPtr& window) {
    requireShown(window);
    return window->close(CloseMode::PromptForSave);
}

void SessionUser::press(const InspectorPtr& window, std::string_view caption) {
    requireShown(window);
    auto button = window->commandBars()->findByCaption(caption);
    if (!button) throw ui::UserFailure("the item window has no button " + std::string(caption));
    button->click();
}

void SessionUser::press(const InspectorPtr& window, int controlId) {
    requireShown(window);
    // No control type is given, so the control is looked up by its identifier alone.
    auto button = window->commandBars()->findControl(std::nullopt, controlId);
    if (!button) throw ui::UserFailure("the item window has no button " + std::to_string(controlId));
    button->click();
}

bool SessionUser::send(const ItemPtr& item) { return application()->send(item); }

}  // namespace outlook
