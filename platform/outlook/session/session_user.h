#pragma once
// The person at the mail client, for tests and the command line: one session started and ended,
// and in it what a person does: mail arrives and is sent, items are selected, opened, typed into,
// saved, closed, deleted and dropped into folders, folders are switched and buttons pressed.
// Questions the client asks go to the desktop's user (ui::desktop()). What no person could do
// (act without a session, select an item the window does not show, type into a window that is
// not open, press a button that is not there) is a ui::UserFailure.

#include "platform/outlook/constants.h"
#include "platform/outlook/forward.h"
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/profile_lock.h"
#include "platform/runtime/variant.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

struct SessionOptions {
    std::string profile = "Outlook";
    bool withWindow = true;
    // Another session on the profile, in any process: waited for unless this says otherwise.
    WhenProfileInUse whenProfileInUse;
    // The profile's user as the store tells it (a name, or the Exchange form
    // "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=name"); empty keeps the store's.
    std::string currentUser;
};

class SessionUser {
public:
    explicit SessionUser(SessionOptions options = {});
    // A session still running ends as the process would end it (Application::terminate).
    ~SessionUser();
    SessionUser(const SessionUser&) = delete;
    SessionUser& operator=(const SessionUser&) = delete;

    // Starts the client: the main window shows the Inbox and the add-ins are connected.
    const std::shared_ptr<Application>& startSession();
    // Closes every item window as its close box does and then the main window; the add-ins hear
    // OnBeginShutdown and OnDisconnection. False when the person kept a window open.
    bool endSession();
    bool inSession() const;
    const std::shared_ptr<Application>& application() const;
    std::shared_ptr<Namespace> store() const;
    ExplorerPtr mainWindow() const;

    // Mail from the server; NewMail waits for the next wait() or DoEvents.
    ImportReport deliver(const std::filesystem::path& file, const MailImportOptions& options = {});
    void deliver(const ItemPtr& mail);
    // The client is idle: the events waiting in the queue run.
    void wait();

    // The main window.
    bool switchFolder(const FolderPtr& folder);
    void select(std::vector<ItemPtr> items);
    // In the folder view: into Deleted Items, or, from there, gone for good.
    void deleteItem(const ItemPtr& item);
    // In a table view: a column of the item selected first typed over and the row left, which
    // saves it. A standard property raises PropertyChange, a user property CustomPropertyChange,
    // the save Write. False when a handler refused the save.
    bool editInView(std::string_view column, const runtime::Variant& value);
    // A second main window on the folder the one in front shows; it comes to the front.
    ExplorerPtr openMainWindow();
    // The main window in front closed with its close box; the last one ends the client.
    void closeMainWindow();
    // Dragged onto a folder: the item, now there.
    ItemPtr drop(const ItemPtr& item, const FolderPtr& folder);
    // A button of the main window's bars or menus, by caption ('&' and case ignored).
    void click(std::string_view caption);
    // The first Outlook Bar shortcut of the name (any case), group by group: the main window
    // switches to its folder or its web page. False when a handler cancelled the switch.
    bool openShortcut(std::string_view name);

    // Item windows. Typing, saving, pressing and closing act in the window brought to the front
    // first, as a person clicks into it.
    // nullptr when the client refused to open it.
    InspectorPtr open(const ItemPtr& item);
    // A new item of the type in its own window (File, New).
    InspectorPtr compose(ItemType type);
    // Into a standard property, or a user property the item has.
    void type(const InspectorPtr& window, std::string_view property, const runtime::Variant& value);
    bool save(const InspectorPtr& window);
    bool saveAndClose(const InspectorPtr& window);
    // The close box.
    bool close(const InspectorPtr& window);
    // A button of the window's bars or menus, by caption ('&' and case ignored) or identifier.
    void press(const InspectorPtr& window, std::string_view caption);
    void press(const InspectorPtr& window, int controlId);
    // True when the item went.
    bool send(const ItemPtr& item);

private:
    void requireSession() const;
    void requireShown(const InspectorPtr& window) const;

    SessionOptions options_;
    std::shared_ptr<Application> application_;
};

}  // namespace outlook
