#pragma once
// The mail client in one session: the "MAPI" namespace of a profile's store, the main window
// (explorers) and the item windows (inspectors), new items, mail that arrives and mail the person
// sends, and the add-ins it loads (addin_host.h). One client runs in a process at a time, and one
// session on a profile at a time across processes (profile_lock.h); while it runs it is the running
// object "Outlook.Application" (GetObject), and creating that class gives it, or, when none runs,
// a client without a window over the default profile.
//
// NewMail waits in the session's event queue (the desktop's posted work, ui::Desktop::post) and is
// raised at the next DoEvents, so mail can arrive in the middle of a pass that lets events run.

#include "platform/outlook/constants.h"
#include "platform/outlook/forward.h"
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/session/addin_host.h"
#include "platform/outlook/session/profile_lock.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class Explorer;
class Explorers;
class Inspector;
class Inspectors;
class CommandBars;
class OutlookBarPane;
using ExplorerPtr = std::shared_ptr<Explorer>;
using InspectorPtr = std::shared_ptr<Inspector>;

inline constexpr std::string_view ApplicationClassId = "Outlook.Application";

class Application : public runtime::Object {
    struct Key {};

public:
    Application(Key, ProfileLock profile, bool withWindow);
    ~Application() override;

    // Starts the client over the profile's store. With a window the main window shows the Inbox;
    // without one (as another program starts it) ActiveExplorer has an empty caption and there
    // are no explorers. The installation's add-ins are connected either way. A client already
    // running in this process raises 5; a profile another session holds raises 70.
    static std::shared_ptr<Application> start(std::string_view profile, bool withWindow = true);
    // The same over a profile its caller has taken already.
    static std::shared_ptr<Application> start(ProfileLock profile, bool withWindow);
    // Makes "Outlook.Application" creatable: the running client, else a new one without a window.
    static void registerClass(std::string defaultProfile);
    // The client running in this process; nullptr when none.
    static std::shared_ptr<Application> running();
    // The running client whose store holds the item; none raises 429.
    static std::shared_ptr<Application> of(const Item& item);

    runtime::Event<> NewMail;
    runtime::Event<const ItemPtr&, bool&> ItemSend;

    std::string typeName() const override { return "Application"; }
    bool isRunning() const { return running_; }
    bool hasWindow() const { return withWindow_; }

    // Only "MAPI" names a namespace (any case); anything else raises 5.
    std::shared_ptr<Namespace> getNamespace(std::string_view type) const;
    const std::shared_ptr<Namespace>& session() const { return ns_; }
    // The main window activated last; without a window, one that shows nothing and has no caption.
    ExplorerPtr activeExplorer() const;
    // The item window activated last; nullptr when none is open.
    InspectorPtr activeInspector() const;
    const std::shared_ptr<Explorers>& explorers() const { return explorers_; }
    const std::shared_ptr<Inspectors>& inspectors() const { return inspectors_; }
    // The bars of the main window, the same for every explorer of the session.
    const std::shared_ptr<CommandBars>& commandBars() const { return commandBars_; }
    // The Outlook Bar, the same in every explorer of the session.
    const std::shared_ptr<OutlookBarPane>& outlookBar() const { return outlookBar_; }
    const AddInHost& addIns() const { return addIns_; }

    // A new unsaved item of the type, going to its default folder.
    ItemPtr createItem(ItemType type) const;
    // A new unsaved item made from the form template at the Windows-style path, with the form's
    // pages; it goes to the folder given, else to the default folder of its kind.
    ItemPtr createItemFromTemplate(std::string_view path, const FolderPtr& folder = nullptr) const;

    // Mail the server hands over: stored in the Inbox (received now and unread, unless the item
    // says otherwise), then NewMail waits in the event queue.
    void deliver(const ItemPtr& mail);
    // The mail of a message file, mbox or maildir; NewMail waits when anything arrived.
    ImportReport deliver(const std::filesystem::path& file, const MailImportOptions& options = {});
    // The person sends the item (order beside the definition); false when it was not sent.
    bool send(const ItemPtr& item);

    // Ends the session as the person ends the client: each open item window is closed as its
    // close box closes it (asking about unsaved changes), then each main window. False when the
    // person kept a window open; the client then runs on.
    bool quit();
    // The client's process ends: the add-ins hear OnBeginShutdown and OnDisconnection, and the
    // windows still open go without events or questions.
    void terminate();

    // For the windows of the session.
    std::uint64_t nextActivation() { return ++activations_; }
    void windowClosed();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::shared_ptr<Application> self();
    void openCommandBars();
    void connectAddIns();

    ProfileLock profile_;
    std::shared_ptr<Namespace> ns_;
    bool withWindow_;
    bool running_ = true;
    bool shuttingDown_ = false;
    std::shared_ptr<Explorers> explorers_;
    std::shared_ptr<Inspectors> inspectors_;
    ExplorerPtr hiddenExplorer_;
    std::shared_ptr<CommandBars> commandBars_;
    std::shared_ptr<OutlookBarPane> outlookBar_;
    AddInHost addIns_;
    runtime::RunningRegistration runningRegistration_;
    std::uint64_t activations_ = 0;
};

}  // namespace outlook
