/*
 * Runs one session of the mail client over a locked profile. start builds the Application,
 * registers it with the runtime registry, opens the command bars and the outlook bar pane, makes a
 * main window on the Inbox (shown, or kept hidden when windowless), and only then connects
 * add-ins. running() finds the session through the registry, so start, of and the registered class
 * factory share it. deliver and send move items between the Inbox and Sent Items and raise NewMail
 * and ItemSend. quit and windowClosed lead to terminate, which tears the session down in a fixed
 * order and does its work once.
 */
#include "platform/outlook/session/application.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/builtin_controls.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/win/clock.h"

#include <algorithm>

namespace outlook {

namespace {

constexpr std::string_view ClientTitle = "Microsoft Outlook";

// Stamps a property the item's kind may not have.
void stampIfKnown(const ItemPtr& item, std::string_view name, const runtime::Variant& value) {
    // Only NotSupported is swallowed: a kind without the property is passed over, while any other
    // error still raises.
    runtime::skipErrors({runtime::err::NotSupported}, [&] { item->setStored(name, value); });
}

// Only these kinds move to Sent Items when sent; other kinds are saved in their own folder.
bool goesToSentItems(ItemKind kind) { return kind == ItemKind::Mail || kind == ItemKind::MeetingRequest; }

}  // namespace

// Key keeps construction inside start, which sets the back-pointers a constructor cannot, since
// shared_from_this is not usable during construction.
Application::Application(Key, ProfileLock profile, bool withWindow)
    : profile_(std::move(profile)),
      ns_(Namespace::openProfile(profile_.profile())),
      withWindow_(withWindow),
      explorers_(std::make_shared<Explorers>()),
      inspectors_(std::make_shared<Inspectors>()) {}

Application::~Application() { terminate(); }

std::shared_ptr<Application> Application::start(std::string_view profile, bool withWindow) {
    // Checked before the lock: this process would otherwise wait for itself.
    if (running()) runtime::raise(runtime::err::InvalidCall, "The mail client is running already.");
    // wait is false, so a profile locked elsewhere fails at once.
    return start(ProfileLock::take(profile, {.wait = false, .waiting = {}}), withWindow);
}

std::shared_ptr<Application> Application::start(ProfileLock profile, bool withWindow) {
    if (running()) runtime::raise(runtime::err::InvalidCall, "The mail client is running already.");
    auto application = std::make_shared<Application>(Key{}, std::move(profile), withWindow);
    application->explorers_->application_ = application;
    application->inspectors_->application_ = application;
    application->runningRegistration_ = runtime::registry().registerRunning(ApplicationClassId, application);
    application->openCommandBars();
    application->outlookBar_ = OutlookBarPane::open(*application->ns_);
    const FolderPtr inbox = application->ns_->getDefaultFolder(DefaultFolder::Inbox);
    // Windowless, the main window is still made but kept as hiddenExplorer_, which activeExplorer
    // returns.
    if (withWindow) {
        Explorer::create(application, inbox)->display();
    } else {
        application->hiddenExplorer_ = Explorer::create(application, inbox);
    }
    // Last, so add-ins see a session whose command bars and main window already exist.
    application->connectAddIns();
    return application;
}

void Application::registerClass(std::string defaultProfile) {
    // Returns the running session when there is one and otherwise starts a windowless one on the
    // given profile, so creating the class twice gives one application.
    runtime::registry().registerClass(ApplicationClassId, [profile = std::move(defaultProfile)]() -> runtime::ObjectPtr {
        if (auto application = running()) return application;
        return start(profile, false);
    });
}

std::shared_ptr<Application> Application::running() {
    runtime::ObjectPtr object;
    // Having no registered object is not an error here; object stays null and so does the result.
    runtime::skipErrors({runtime::err::CannotCreateObject},
                        [&] { object = runtime::registry().getObject(ApplicationClassId); });
    auto application = std::dynamic_pointer_cast<Application>(object);
    return application && application->running_ ? application : nullptr;
}

std::shared_ptr<Application> Application::of(const Item& item) {
    auto application = running();
    // The item's store state must be the session's own, so an item from any other store is
    // refused.
    if (!application || application->ns_->state() != item.state()) {
        runtime::raise(runtime::err::CannotCreateObject, "No mail client runs over the item's store.");
    }
    return application;
}

std::shared_ptr<Application> Application::self() {
    return std::static_pointer_cast<Application>(shared_from_this());
}

// The main window's own buttons act on the main window activated last.
void Application::openCommandBars() {
    commandBars_ = CommandBars::openMainWindow(*ns_);
    // The actions hold the application weakly, so command bars it owns do not keep it alive; once
    // it is gone or ended they do nothing.
    auto weak = std::weak_ptr<Object>(weak_from_this());
    auto act = [weak](auto action) {
        return [weak, action] {
            auto application = std::static_pointer_cast<Application>(weak.lock());
            if (!application || !application->running_) return;
            auto explorer = application->activeExplorer();
            if (explorer) action(*application, *explorer);
        };
    };
    commandBars_->setBuiltInAction(builtin::NewItem, act([](Application& application, Explorer& explorer) {
        if (explorer.currentFolder()) application.inspectors_->display(explorer.currentFolder()->items()->add());
    }));
    commandBars_->setBuiltInAction(builtin::Open, act([](Application& application, Explorer& explorer) {
        for (const auto& item : explorer.selection()->list()) application.inspectors_->display(item);
    }));
    commandBars_->setBuiltInAction(builtin::Delete, act([](Application&, Explorer& explorer) {
        for (const auto& item : explorer.selection()->list()) item->remove();
    }));
    commandBars_->setBuiltInAction(builtin::Reply, act([](Application& application, Explorer& explorer) {
        const auto selected = explorer.selection();
        // Only the first selected item (index 1) gets a reply.
        if (selected->count() > 0) application.inspectors_->display(selected->item(1)->reply());
    }));
    commandBars_->setBuiltInAction(builtin::Exit, act([](Application& application, Explorer&) { application.quit(); }));
}

void Application::connectAddIns() {
    // startupComplete follows connect, so its calls reach only add-ins whose OnConnection
    // succeeded.
    addIns_.connect(self(), ConnectMode::Startup);
    addIns_.startupComplete();
}

std::shared_ptr<Namespace> Application::getNamespace(std::string_view type) const {
    // Accepts "MAPI" in any case with surrounding spaces, e.g. " mapi ".
    if (!runtime::equalsNoCase(runtime::trim(type), "MAPI")) {
        runtime::raise(runtime::err::InvalidCall, "The mail client knows no namespace " + std::string(type) + ".");
    }
    return ns_;
}

ExplorerPtr Application::activeExplorer() const {
    if (!withWindow_) return hiddenExplorer_;
    const auto& list = explorers_->list();
    auto latest = std::max_element(list.begin(), list.end(),
                                   [](const auto& a, const auto& b) { return a->activatedAt() < b->activatedAt(); });
    return latest == list.end() ? nullptr : *latest;
}

InspectorPtr Application::activeInspector() const {
    InspectorPtr latest;
    for (const auto& inspector : inspectors_->list()) {
        if (inspector->isShown() && (!latest || inspector->activatedAt() > latest->activatedAt())) latest = inspector;
    }
    return latest;
}

ItemPtr Application::createItem(ItemType type) const { return ns_->createItem(type); }

ItemPtr Application::createItemFromTemplate(std::string_view path, const FolderPtr& folder) const {
    return createItemFromTemplateFile(*ns_, path, folder);
}

void Application::deliver(const ItemPtr& mail) {
    if (!mail) runtime::raise(runtime::err::ObjectRequired);
    // Only properties the mail lacks are stamped, so a caller's own received time or read state is
    // kept.
    if (!mail->isSet("ReceivedTime")) stampIfKnown(mail, "ReceivedTime", win::now());
    if (!mail->isSet("Sent")) stampIfKnown(mail, "Sent", true);
    if (!mail->isSet("UnRead")) stampIfKnown(mail, "UnRead", true);
    const FolderPtr inbox = ns_->getDefaultFolder(DefaultFolder::Inbox);
    // A mail never stored (no entry id) or stored elsewhere moves to the Inbox; one already there
    // is saved only when it has unsaved changes.
    if (mail->entryId().empty() || mail->parent()->id() != inbox->id()) {
        mail->move(inbox);
    } else if (!mail->saved()) {
        mail->save();
    }
    // NewMail is posted rather than raised here, so handlers run after deliver returns; the weak
    // capture lets a session ended by then skip it.
    ui::desktop().post([weak = weak_from_this()] {
        auto application = std::static_pointer_cast<Application>(weak.lock());
        if (application && application->running_) application->NewMail.raise();
    });
}

ImportReport Application::deliver(const std::filesystem::path& file, const MailImportOptions& options) {
    ImportReport report = importMail(file, ns_->getDefaultFolder(DefaultFolder::Inbox), options);
    // Raised only when at least one message came in.
    if (report.imported > 0) {
        ui::desktop().post([weak = weak_from_this()] {
            auto application = std::static_pointer_cast<Application>(weak.lock());
            if (application && application->running_) application->NewMail.raise();
        });
    }
    return report;
}

// The order of a send, as the mail client had it:
//   no recipient, or a name no address list knows -> a message box; nothing is sent
//   ItemSend(item, cancel)                          -> cancelled: nothing else happens, the item
//                                                      and its window stay as they were
//   Sent, SentOn (and, for mail, unread no more)     -> stored with the item
//   mail and meeting requests move to Sent Items    -> Write, ItemRemove on the folder left (when
//                                                      the item was stored), ItemAdd on Sent Items;
//                                                      other kinds are saved where they are
//   the item's window, when open, closes            -> item Close, Inspector Close
bool Application::send(const ItemPtr& item) {
    if (!item) runtime::raise(runtime::err::ObjectRequired);
    // Kinds that have no recipients cannot be sent.
    if (!item->hasRecipients()) runtime::raise(runtime::err::NotSupported);
    const auto recipients = item->recipients();
    if (recipients->count() == 0) {
        ui::msgBox("There must be at least one name or distribution list in the To, Cc, or Bcc box.",
                   ui::vbOKOnly | ui::vbExclamation, std::string(ClientTitle));
        return false;
    }
    if (!recipients->resolveAll()) {
        ui::msgBox("Outlook does not recognize one or more names.", ui::vbOKOnly | ui::vbExclamation,
                   std::string(ClientTitle));
        return false;
    }
    bool cancel = false;
    // Handlers get cancel by reference; setting it stops the send before anything is stamped or
    // moved.
    ItemSend.raise(item, cancel);
    if (cancel) return false;

    stampIfKnown(item, "Sent", true);
    stampIfKnown(item, "SentOn", win::now());
    if (goesToSentItems(item->kind())) {
        stampIfKnown(item, "UnRead", false);
        item->move(ns_->getDefaultFolder(DefaultFolder::SentItems));
    }
    // Catches kinds that stay in their folder, and any item not yet saved after the move.
    if (!item->saved()) item->save();
    if (auto inspector = inspectors_->find(*item)) inspector->close(CloseMode::Save);
    return true;
}

bool Application::quit() {
    if (!running_) return true;
    // Copied because closing changes the list; a shown window whose close returns false stops the
    // quit, returns false and leaves the session running.
    for (const auto& inspector : std::vector<InspectorPtr>(inspectors_->list())) {
        if (inspector->isShown() && !inspector->close(CloseMode::PromptForSave)) return false;
    }
    for (const auto& explorer : std::vector<ExplorerPtr>(explorers_->list())) explorer->close();
    terminate();
    return true;
}

void Application::windowClosed() {
    if (!running_ || shuttingDown_) return;
    const bool anyShown = std::any_of(inspectors_->list().begin(), inspectors_->list().end(),
                                      [](const auto& inspector) { return inspector->isShown(); });
    // A session with a visible window ends when its last main window closes and no inspector is
    // shown; a windowless one keeps running.
    if (withWindow_ && explorers_->count() == 0 && !anyShown) {
        terminate();
        return;
    }
    // The window the closed one leaves active hears of it.
    const win::WindowHandle active = win::windows().active();
    if (active == win::NoWindow) return;
    for (const auto& explorer : explorers_->list()) {
        if (explorer->window() == active) return explorer->activate();
    }
    for (const auto& inspector : inspectors_->list()) {
        if (inspector->window() == active) return inspector->activate();
    }
}

void Application::terminate() {
    if (!running_ || shuttingDown_) return;
    // Set first, so calls reached from the teardown below, windowClosed among them, return at
    // once.
    shuttingDown_ = true;
    // Add-ins hear of the shutdown while the windows and command bars still exist.
    addIns_.beginShutdown();
    addIns_.disconnect(DisconnectMode::HostShutdown);
    // Iterates over a copy because ending an inspector changes the list.
    for (const auto& inspector : std::vector<InspectorPtr>(inspectors_->list())) inspector->end(false);
    for (const auto& explorer : explorers_->list()) explorer->destroyWindow();
    explorers_->list_.clear();
    if (hiddenExplorer_) hiddenExplorer_->destroyWindow();
    commandBars_.reset();
    outlookBar_.reset();
    running_ = false;
    // Revoked once running_ is false, so the registry no longer yields this session and a new one
    // can start once the profile lock is released.
    runningRegistration_.revoke();
    profile_.release();
}

const runtime::MemberTable& Application::memberTable() const {
    // Without a window of the kind, Empty rather than Nothing.
    auto activeExplorer = [](Application& application) {
        return application.activeExplorer() ? runtime::Variant(application.activeExplorer()) : runtime::Variant();
    };
    auto activeInspector = [](Application& application) {
        return application.activeInspector() ? runtime::Variant(application.activeInspector()) : runtime::Variant();
    };
    // Built once; ActiveExplorer and ActiveInspector are both a property and a method.
    static const runtime::MemberTable table =
        runtime::Members<Application>()
            .property("Name", [](Application&) { return std::string(ClientTitle); })
            .property("Version", [](Application&) { return "9.0"; })
            .property("Explorers", &Application::explorers)
            .property("Inspectors", &Application::inspectors)
            .property("CommandBars", &Application::commandBars)
            .property("ActiveExplorer", activeExplorer)
            .property("ActiveInspector", activeInspector)
            .method("ActiveExplorer", activeExplorer)
            .method("ActiveInspector", activeInspector)
            .method("GetNamespace", &Application::getNamespace, runtime::Arity{1})
            .method("CreateItem", &Application::createItem, runtime::Arity{1})
            .method("CreateItemFromTemplate",
                    [](Application& application, runtime::Arguments& args) {
                        FolderPtr folder;
                        // The folder argument is optional and used only when it is an object;
                        // otherwise no folder is passed.
                        if (args.count() > 1 && args[1].isObject()) folder = args.required<FolderPtr>(1);
                        return application.createItemFromTemplate(args.required<std::string>(0), folder);
                    },
                    runtime::Arity{1})
            .method("Quit", [](Application& application) { application.quit(); });
    return table;
}

}  // namespace outlook
