// Start-up: the folders, the forms, the menus and toolbar, the mail handlers, in the order the add-in
// logs them.
#include "addin/quill_orvak_class.h"

#include "addin/addin_helpers.h"
#include "addin/addin_state.h"
#include "addin/installation_files.h"
#include "addin/new_mail.h"
#include "addin/sent_mail.h"
#include "addin/startup_forms.h"

#include "common/configuration.h"
#include "common/log_file.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/grouped_saves.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/explorer.h"
#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"

namespace addin {

using runtime::skipErrors;
using runtime::Variant;

namespace {

// Shown when an earlier start made the accounts folder but the store does not show it yet.
constexpr const char* SynchroniseMessage =
    "QUILLMARK ACCOUNTS folder has to be synchronized. If you are connected to your mail server now please ensure "
    "that these folders are available for offline use and restart Outlook to enable access to the newly created "
    "folders.";

}  // namespace

// Returns at once without an application or while the active explorer has no caption. stage
// records where startUp was when it threw, which chooses the recovery below.
void QuillOrvakClass::InitHandler(const std::shared_ptr<outlook::Application>& application, const std::string& progId) {
    if (!application || application->activeExplorer()->caption().empty()) return;
    auto& state = addInState();
    application_ = application;
    Stage stage = Stage::Other;
    try {
        startUp(progId, stage);
    } catch (const runtime::RuntimeError& error) {
        startFailure_ = error;
        ui::desktop().setMousePointer(ui::vbDefault);
        if (splash_) {
            skipErrors([&] { splash_->unload(); });
            splash_.reset();
        }
        // A failure on first store access removes only the home shortcut. A failure while showing
        // the splash asks for a restart and drops the application. Any other failure is logged.
        if (stage == Stage::FirstStoreAccess) {
            if (application_) skipErrors([&] { removeShortcut(HomeShortcutName); });
        } else if (stage == Stage::Splash) {
            ui::msgBox("Please restart Outlook to activate " + runtime::trim(state.productTitle) + ".", ui::vbExclamation,
                       state.productTitle);
            application_.reset();
        } else {
            WriteComFile("********* Error Has occurred in Com Addin - " + error.description() + " - " +
                         std::to_string(error.number()));
        }
    }
    // These resets run after success and after failure alike.
    state.synchronisingNow = false;
    // closeAll_ is set by startUp when the accounts folder is not synchronised. Everything held is
    // released here.
    if (closeAll_) {
        WriteComFile("Closing all the objects since folders are not synchronised.");
        releaseAll();
        WriteComFile("********************* Ends the Com Addin Intialization Routine. *************************");
    }
    state.currentAccountCode.clear();
    state.currentContactCode.clear();
    state.currentActivityCode.clear();
    ui::desktop().setMousePointer(ui::vbDefault);
}

void QuillOrvakClass::startUp(const std::string& progId, Stage& stage) {
    auto& state = addInState();
    // Reading the item count makes the contacts store be opened while stage still marks first
    // store access.
    stage = Stage::FirstStoreAccess;
    namespace_ = application_->getNamespace("MAPI");
    contactsFolder_ = namespace_->getDefaultFolder(outlook::DefaultFolder::Contacts);
    (void)contactsFolder_->items()->count();
    stage = Stage::Other;
    std::string user = namespace_->currentUser();
    // "RECIPIENTS/CN=" is 14 characters long, so at + 14 is the first character after it. The
    // search runs on an upper-case copy but the cut is made in the original text.
    if (auto at = runtime::ucase(user).find("RECIPIENTS/CN="); at != std::string::npos) user = user.substr(at + 14);
    state.profileUser = user;

    quill_.setConfigurationUsable(true);
    // ReConfigure is tried only when the accounts folder exists. Otherwise everything is released
    // and startUp returns without throwing.
    if (!Configure(user)) {
        if (!findAccountsFolder() || !ReConfigure(user)) {
            releaseAll();
            return;
        }
    }
    quill_.openDatabase();
    state.salespersonCode = "1002";
    state.salespersonName = "xxxxx";
    state.productTitle = "Quillmark";
    state.progId = progId;
    started_ = true;

    const std::string marker = systemFile(common::FirstStartMarker);
    const std::string drive = quill_.dataDrive();
    WriteComFile(" ");
    WriteComFile("************************ Starting Com Addin Intialise routine **********");
    WriteComFile("Checking for if User is getting into for the first time.");
    // On a first start, the old accounts folder and both shortcuts are removed so that everything
    // below is made anew.
    if (fileExists(marker)) {
        WriteComFile("The User is getting into for the first time.");
        if (auto old = findAccountsFolder()) {
            WriteComFile("QUILLMARK ACCOUNTS folder is found and deleting it......");
            old->remove();
        }
        if (removeShortcut(HomeShortcutName)) WriteComFile("Quill Mark Shortcut found and deleting it......");
        if (removeShortcut(AccountsFolderName)) WriteComFile("Quillmark Accounts Shortcut found and deleting it......");
        WriteComFile("Cleaned all the previous data.");
    } else {
        WriteComFile("The user is NOT getting into for the first time.");
    }

    accountsFolder_ = findAccountsFolder();
    if (accountsFolder_) {
        WriteComFile("QUILLMARK ACCOUNTS folder is found.");
    } else {
        WriteComFile("QUILLMARK ACCOUNTS Folder not found.");
        // The folder-made marker without a first start means the folder was made earlier but is
        // not synchronised. InitHandler then releases everything because closeAll_ is set.
        if (fileExists(drive + std::string(FolderMadeMarker)) && !fileExists(marker)) {
            WriteComFile("QUILLMARK ACCOUNTS Folder Not Found. It has been created but not synchronized.");
            ui::msgBox(SynchroniseMessage, ui::vbInformation, state.productTitle);
            removeShortcut(HomeShortcutName);
            WriteComFile("Removed Quill Mark Shortcut.");
            closeAll_ = true;
            return;
        }
        WriteComFile("QUILLMARK ACCOUNTS folder is not found because installation is on. Creating QUILLMARK ACCOUNTS Folder ...");
        // The folder is created beside Contacts as a contacts folder.
        accountsFolder_ = contactsFolder_->parent()->folders()->add(AccountsFolderName, outlook::DefaultFolder::Contacts);
        if (!hasShortcut(AccountsFolderName)) addAccountsShortcut();
    }

    WriteComFile("Loading the Form.");
    // Stage::Splash covers only showing the splash, so a failure there leads to the restart
    // message.
    stage = Stage::Splash;
    splash_ = makeSplashForm();
    splash_->show();
    ui::desktop().setTopmost(*splash_, true);
    stage = Stage::Other;
    WriteComFile("Setting the form topmost.");
    // The menus, the toolbar and the shortcuts are made again at every start, so their many small
    // writes need not wait for the disk one by one: they get there together.
    outlook::LateSyncedSaves barsOnDisk(*contactsFolder_);
    WriteComFile("Setting the Menu bars.");
    auto& bars = *application_->activeExplorer()->commandBars();
    menuEntries_ = addMenuEntries(bars, state.productTitle);
    WriteComFile("Finished setting the menu bars.");
    buttons_ = Create_ToolBar(bars, progId);
    connectCommands();

    if (hasShortcut(AccountsFolderName)) {
        WriteComFile("Quillmark Accounts Shortcut found.");
    } else {
        WriteComFile("Quillmark Accounts Shortcut not found.");
        WriteComFile("Adding QUILLMARK ACCOUNTS Shortcut.");
        addAccountsShortcut();
    }
    if (removeShortcut(HomeShortcutName)) WriteComFile("Quill Mark Shortcut found. Removing it ....");
    WriteComFile("Adding Quill mark Shortcut.");
    firstGroupShortcuts()->add(Variant(quill_.localDrive() + "\\Html\\QMHome.HTM"), std::string(HomeShortcutName), 1);
    barsOnDisk.finish();

    WriteComFile("Unloading the Form.");
    splash_->unload();
    splash_.reset();

    if (!fileExists(drive + std::string(FolderMadeMarker))) {
        WriteComFile("Creating the ORVAKPST File ...");
        common::appendLine(drive + std::string(FolderMadeMarker), "Done");
        WriteComFile("Created the ORVAKPST File.");
    }

    // preloadTemplates sets explorer_, which activate() needs at the end, and connects
    // NewInspector.
    preloadTemplates();

    // The first-start marker is read again here. It is deleted only after synchronising and after
    // the start-up code has been made.
    if (fileExists(marker)) {
        WriteComFile("Calling synchronising program since QmConfig.Txt is found.");
        WriteComFile("*****Calling Synchronising Routine******");
        skipErrors([&] { synchronise(); });
        WriteComFile("*****Finished Calling Synchronising Routine******");
    } else {
        WriteComFile("Could not call the synchronization program because the QmConfig.Txt is not found.");
    }

    state.startupCode = quill_.newUniqueCode();

    if (fileExists(marker)) {
        WriteComFile("Killing QmConfig.txt");
        removeFile(marker);
        WriteComFile("Finished Killing QmConfig.txt");
    }

    WriteComFile("Calling new mail.");
    // The handler holds only a weak reference, so it does nothing once the application is
    // released. It also skips arrivals while synchronisingNow is set.
    connections_.push_back(application_->NewMail.connect([this, app = std::weak_ptr(application_)] {
        if (auto application = app.lock(); application && !addInState().synchronisingNow) {
            runMailPass(application, quill_, MailPass::Arrival);
        }
    }));
    connections_.push_back(
        application_->ItemSend.connect([this, app = std::weak_ptr(application_)](const outlook::ItemPtr& item, bool& cancel) {
            if (auto application = app.lock()) processSentMail(application, quill_, item, cancel);
        }));
    state.dateFormat = userDateFormat();
    state.deferArrivals = true;
    // One arrival pass at start-up picks up mail that is already waiting, when the configuration
    // is usable.
    if (quill_.configurationUsable()) runMailPass(application_, quill_, MailPass::Arrival);
    WriteComFile("Finished calling new mail.");

    WriteComFile("Starting the code which removes any inspectors from memory");
    // The inspector list is emptied before startupDone_ is set. Until then NewInspector does not
    // prune it.
    inspectors_.clear();
    WriteComFile("Ends the code which removes any inspectors from memory");

    // A leftover call-contact marker is removed, so the first inspector is not taken as opened by
    // control.
    if (fileExists(drive + std::string(CallContactMarker))) {
        WriteComFile("Contact Flag found in Drive. Deleting it ...");
        removeFile(drive + std::string(CallContactMarker));
        WriteComFile("Deleted Contact Flag.");
    }
    explorer_->activate();
    startupDone_ = true;
    // main is set last. releaseAll clears it only while it points at this object.
    state.main = this;
    WriteComFile("********************* Ends the Com Addin Intialization Routine. *************************");
}

}  // namespace addin
