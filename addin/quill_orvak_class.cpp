#include "addin/quill_orvak_class.h"

#include "addin/addin_helpers.h"
#include "addin/addin_state.h"
#include "addin/new_mail.h"
#include "addin/sent_mail.h"
#include "addin/startup_forms.h"

#include "common/configuration_items.h"
#include "common/configuration_keys.h"
#include "common/directories.h"
#include "common/log_file.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/win/program.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace addin {

using runtime::skipErrors;
using runtime::Variant;

namespace {

constexpr const char* SynchroniseMessage =
    "QUILLMARK ACCOUNTS folder has to be synchronized. If you are connected to your mail server now please ensure "
    "that these folders are available for offline use and restart Outlook to enable access to the newly created "
    "folders.";

std::string systemFile(std::string_view name) { return common::systemDirectory() + std::string(name); }

std::optional<std::string> readText(std::string_view windowsPath) {
    std::ifstream in(common::hostPath(windowsPath), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void removeFile(std::string_view windowsPath) {
    std::error_code ignored;
    std::filesystem::remove(common::hostPath(windowsPath), ignored);
}

void setProperty(const outlook::PageControlPtr& control, std::string_view name, const Variant& value) {
    control->setProperty(name, value);
}

void call(const outlook::PageControlPtr& control, std::string_view method) {
    std::vector<Variant> none;
    control->invoke(method, none);
}

}  // namespace

QuillOrvakClass::QuillOrvakClass() : quill_(common::Component::MailAddin) {}

QuillOrvakClass::~QuillOrvakClass() = default;

void QuillOrvakClass::WriteComFile(std::string_view message) { quill_.writeComFile(message); }

bool QuillOrvakClass::fileExists(std::string_view windowsPath) const {
    std::error_code ignored;
    return std::filesystem::is_regular_file(common::hostPath(windowsPath), ignored);
}

// Profile registration --------------------------------------------------------------------------

bool QuillOrvakClass::Configure(const std::string& user) {
    try {
        common::Configuration defaults;
        if (!fileExists(systemFile(common::ConfigurationFileName))) {
            quill_.reportMessage(Variant(common::MissingConfigurationMessage));
            quill_.setConfigurationUsable(false);
            return false;
        }
        const std::string marker = systemFile(FirstStartMarker);
        if (!fileExists(marker)) {
            auto items = common::readConfigurationItems(readText(systemFile(common::ConfigurationFileName)).value_or(""));
            const int at = common::findItem(items, common::key::RegisteredUsers);
            return at >= 0 && static_cast<std::size_t>(at) + 1 < items.size() &&
                   runtime::equalsNoCase(runtime::trim(items[at + 1]), runtime::trim(user));
        }
        auto markerItems = common::readConfigurationItems(readText(marker).value_or(""));
        const std::string newDrive = markerItems.empty() ? std::string() : runtime::trim(markerItems.back());
        if (newDrive.empty()) return false;
        const std::string question =
            "Welcome to Quillmark for Outlook 2000.\r\n\r\nYou have selected '" + user +
            "' as the profile for the current session of Outlook.\r\nIf you wish to register this profile as the user "
            "for the Quillmark installation done on this system, click on 'Yes' to configure the current profile   OR "
            "  'No' to exit configuration.";
        if (ui::msgBox(question, ui::vbYesNo, "Quillmark") != ui::vbYes) return false;
        return rewriteConfiguration(user, &newDrive);
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

bool QuillOrvakClass::ReConfigure(const std::string& user) {
    try {
        if (!fileExists(systemFile(common::ConfigurationFileName))) {
            quill_.reportMessage(Variant(common::MissingConfigurationMessage));
            quill_.setConfigurationUsable(false);
            return false;
        }
        return rewriteConfiguration(user, nullptr);
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

// The copy is written whole before it replaces the file, so a failure never leaves half a file.
bool QuillOrvakClass::rewriteConfiguration(const std::string& user, const std::string* newDrive) {
    const std::string file = systemFile(common::ConfigurationFileName);
    const std::string copy = systemFile("Quillmark1.ini");
    const auto text = readText(file);
    if (!text) return false;
    const auto items = common::readConfigurationItems(*text);
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = runtime::trim(items[i]);
        out += item + "\r\n";
        if (runtime::equalsNoCase(item, common::key::RegisteredUsers)) {
            out += user + "\r\n";
            break;
        }
        if (newDrive && (runtime::equalsNoCase(item, common::key::LocalDrive) ||
                         runtime::equalsNoCase(item, common::key::DataDrive))) {
            out += *newDrive + "\r\n";
            ++i;
        }
    }
    {
        std::ofstream written(common::hostPath(copy), std::ios::binary | std::ios::trunc);
        written << out;
        if (!written.flush()) return false;
    }
    std::error_code error;
    std::filesystem::copy_file(common::hostPath(copy), common::hostPath(file),
                               std::filesystem::copy_options::overwrite_existing, error);
    removeFile(copy);
    return !error;
}

// Folders and shortcuts ---------------------------------------------------------------------------

outlook::FolderPtr QuillOrvakClass::findAccountsFolder() const {
    auto folders = contactsFolder_->parent()->folders();
    for (std::size_t i = 1; i <= folders->count(); ++i) {
        auto folder = folders->item(i);
        if (runtime::ucase(folder->name()) == "QUILLMARK ACCOUNTS") return folder;
    }
    return nullptr;
}

std::shared_ptr<outlook::OutlookBarShortcuts> QuillOrvakClass::firstGroupShortcuts() const {
    return application_->outlookBar()->groups()->item(1)->shortcuts();
}

bool QuillOrvakClass::hasShortcut(std::string_view name) const {
    for (const auto& shortcut : firstGroupShortcuts()->list()) {
        if (runtime::equalsNoCase(shortcut->name(), name)) return true;
    }
    return false;
}

bool QuillOrvakClass::removeShortcut(std::string_view name) {
    if (!hasShortcut(name)) return false;
    firstGroupShortcuts()->remove(std::string(name));
    return true;
}

void QuillOrvakClass::addAccountsShortcut() {
    firstGroupShortcuts()->add(Variant(runtime::ObjectPtr(accountsFolder_)), std::string(AccountsFolderName), 1);
}

// Start-up ----------------------------------------------------------------------------------------

void QuillOrvakClass::InitHandler(const std::shared_ptr<outlook::Application>& application, const std::string& progId) {
    if (!application || application->activeExplorer()->caption().empty()) return;
    auto& state = addInState();
    application_ = application;
    Stage stage = Stage::Other;
    try {
        startUp(progId, stage);
    } catch (const runtime::RuntimeError& error) {
        ui::desktop().setMousePointer(ui::vbDefault);
        if (splash_) {
            skipErrors([&] { splash_->unload(); });
            splash_.reset();
        }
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
    state.synchronisingNow = false;
    if (closeAll_) {
        WriteComFile("Closing all the objects since folders are not synchronised.");
        releaseAll();
        WriteComFile("********************* Ends the Com Addin Intialization Routine. *************************");
    }
    ui::desktop().setMousePointer(ui::vbDefault);
}

void QuillOrvakClass::startUp(const std::string& progId, Stage& stage) {
    auto& state = addInState();
    stage = Stage::FirstStoreAccess;
    namespace_ = application_->getNamespace("MAPI");
    contactsFolder_ = namespace_->getDefaultFolder(outlook::DefaultFolder::Contacts);
    (void)contactsFolder_->items()->count();
    stage = Stage::Other;
    std::string user = namespace_->currentUser();
    if (auto at = runtime::ucase(user).find("RECIPIENTS/CN="); at != std::string::npos) user = user.substr(at + 14);
    state.profileUser = user;

    quill_.setConfigurationUsable(true);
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

    const std::string marker = systemFile(FirstStartMarker);
    const std::string drive = quill_.dataDrive();
    WriteComFile(" ");
    WriteComFile("************************ Starting Com Addin Intialise routine **********");
    WriteComFile("Checking for if User is getting into for the first time.");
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
        if (fileExists(drive + std::string(FolderMadeMarker)) && !fileExists(marker)) {
            WriteComFile("QUILLMARK ACCOUNTS Folder Not Found. It has been created but not synchronized.");
            ui::msgBox(SynchroniseMessage, ui::vbInformation, state.productTitle);
            removeShortcut(HomeShortcutName);
            WriteComFile("Removed Quill Mark Shortcut.");
            closeAll_ = true;
            return;
        }
        WriteComFile("QUILLMARK ACCOUNTS folder is not found because installation is on. Creating QUILLMARK ACCOUNTS Folder ...");
        accountsFolder_ = contactsFolder_->parent()->folders()->add(AccountsFolderName, outlook::DefaultFolder::Contacts);
        if (!hasShortcut(AccountsFolderName)) addAccountsShortcut();
    }

    WriteComFile("Loading the Form.");
    stage = Stage::Splash;
    splash_ = makeSplashForm();
    splash_->show();
    ui::desktop().setTopmost(*splash_, true);
    stage = Stage::Other;
    WriteComFile("Setting the form topmost.");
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

    WriteComFile("Unloading the Form.");
    splash_->unload();
    splash_.reset();

    if (!fileExists(drive + std::string(FolderMadeMarker))) {
        WriteComFile("Creating the ORVAKPST File ...");
        common::appendLine(drive + std::string(FolderMadeMarker), "Done");
        WriteComFile("Created the ORVAKPST File.");
    }

    preloadTemplates();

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
    if (quill_.configurationUsable()) runMailPass(application_, quill_, MailPass::Arrival);
    WriteComFile("Finished calling new mail.");

    WriteComFile("Starting the code which removes any inspectors from memory");
    WriteComFile("Ends the code which removes any inspectors from memory");

    if (fileExists(drive + std::string(CallContactMarker))) {
        WriteComFile("Contact Flag found in Drive. Deleting it ...");
        removeFile(drive + std::string(CallContactMarker));
        WriteComFile("Deleted Contact Flag.");
    }
    explorer_->activate();
    WriteComFile("********************* Ends the Com Addin Intialization Routine. *************************");
}

void QuillOrvakClass::preloadTemplates() {
    auto& state = addInState();
    WriteComFile("Setting the three inspectors.");
    ui::desktop().setMousePointer(ui::vbHourglass);
    StatusForm status;
    status.setCaption(state.productTitle);
    state.statusMayClose = false;
    status.show();
    const std::string drive = quill_.dataDrive();
    const auto database = Variant(runtime::ObjectPtr(quill_.database()));

    preloadTemplate(status, "Verifying activity template ....", ActivityControlClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + "\\Templates\\ORVKACTV.OFT");
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item("Activity")->controls()->add(ActivityControlClassId);
        control->move(18, 30, 534, 222);
        setProperty(control, "IsDbPassed", true);
        setProperty(control, "DaoDatabase", database);
        call(control, "Load");
        call(control, "Display");
        call(control, "Unload");
        item->close(outlook::CloseMode::Discard);
    }, 30);
    preloadTemplate(status, "Verifying contact template ....", NamePickerClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + "\\Templates\\ORVKCONT.OFT");
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item("General")->controls()->add(NamePickerClassId);
        control->move(90, 42, 123.75, 15.75);
        setProperty(control, "QMOutlook", true);
        setProperty(control, "IsDbPassed", true);
        setProperty(control, "DaoDatabase", database);
        call(control, "unloadForms");
        item->close(outlook::CloseMode::Discard);
    }, 60);
    preloadTemplate(status, "Verifying account template ....", ContactEntryClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + "\\Templates\\ORVKACCT.OFT", accountsFolder_);
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item("General")->controls()->item("QMOUTLContEntry1");
        setProperty(control, "IsDbPassed", true);
        setProperty(control, "DaoDatabase", database);
        setProperty(control, "Enabled", false);
        setProperty(control, "OutlookObject", Variant(runtime::ObjectPtr(application_)));
        setProperty(control, "OutlookNameSpace", Variant(runtime::ObjectPtr(namespace_)));
        setProperty(control, "OutlookItemsObject", Variant(runtime::ObjectPtr(accountsFolder_->items())));
        setProperty(control, "Customer", std::string());
        setProperty(control, "MessageCaption", state.productTitle);
        call(control, "Display");
        call(control, "unloadForms");
        item->close(outlook::CloseMode::Discard);
    }, 90);
    WriteComFile("Finished setting the three inspectors.");
    status.setStatus("Verifying other templates ....");
    explorer_ = application_->activeExplorer();
    status.progress(100);
    state.statusMayClose = true;
    status.unload();
}

// A control whose component is not installed yet leaves its template alone.
void QuillOrvakClass::preloadTemplate(StatusForm& status, std::string_view label, std::string_view classId,
                                      const std::function<void()>& step, int progress) {
    status.setStatus(std::string(label));
    if (runtime::registry().isRegistered(classId)) step();
    status.progress(progress);
}

// Commands ----------------------------------------------------------------------------------------

void QuillOrvakClass::connectCommands() {
    auto on = [this](const outlook::CommandBarControlPtr& button, void (QuillOrvakClass::*command)()) {
        if (!button) return;
        connections_.push_back(button->Click.connect([this, command](const outlook::CommandBarControlPtr&, bool& cancelDefault) {
            skipErrors([&] { (this->*command)(); });
            cancelDefault = true;
        }));
    };
    on(menuEntries_.synchronize, &QuillOrvakClass::synchronise);
    on(menuEntries_.associateDocument, &QuillOrvakClass::associateDocuments);
    on(menuEntries_.help, &QuillOrvakClass::help);
    on(menuEntries_.about, &QuillOrvakClass::about);
    on(buttons_.showTaskOnCal, &QuillOrvakClass::newTask);
    on(buttons_.createAccount, &QuillOrvakClass::newAccount);
    on(buttons_.createContact, &QuillOrvakClass::newContact);
    on(buttons_.createAppointment, &QuillOrvakClass::newAppointment);
    on(buttons_.callNewMail, &QuillOrvakClass::processMails);
}

void QuillOrvakClass::synchronise() {
    auto& state = addInState();
    state.synchronisingNow = true;
    struct Clear {
        ~Clear() { addInState().synchronisingNow = false; }
    } clear;
    auto synchroniser = runtime::registry().createObject(SynchroniserClassId);
    synchroniser->setProperty("sMessageCaption", state.productTitle);
    std::vector<Variant> none;
    synchroniser->invoke("Display", none);
    synchroniser->invoke("CloseUp", none);
}

void QuillOrvakClass::associateDocuments() {
    win::startProgram(common::hostPath(quill_.dataDrive() + "\\associate.exe"));
}

void QuillOrvakClass::help() {
    win::startProgram(common::hostPath(quill_.dataDrive() + "\\HTML\\QMhelp.htm"), {"1"});
}

void QuillOrvakClass::about() { AboutForm(addInState().productTitle).show(ui::vbModal); }

void QuillOrvakClass::newTask() {
    addInState().taskFromToolbar = true;
    outlook::display(application_->createItem(outlook::ItemType::Task));
}

void QuillOrvakClass::openFromTemplate(std::string_view file, const outlook::FolderPtr& folder, bool& mark) {
    ui::desktop().setMousePointer(ui::vbHourglass);
    mark = true;
    skipErrors([&] { outlook::display(application_->createItemFromTemplate(quill_.dataDrive() + std::string(file), folder)); });
    ui::desktop().setMousePointer(ui::vbDefault);
}

void QuillOrvakClass::newAccount() {
    openFromTemplate("\\Templates\\ORVKACCT.oft", accountsFolder_, addInState().createAccountMark);
}

void QuillOrvakClass::newContact() {
    openFromTemplate("\\Templates\\ORVKCONT.oft", nullptr, addInState().createContactMark);
}

void QuillOrvakClass::newAppointment() {
    openFromTemplate("\\Templates\\ORVKACTV.oft", nullptr, addInState().createActivityMark);
}

void QuillOrvakClass::processMails() {
    auto& state = addInState();
    if (state.synchronisingNow || state.newMailRunning) return;
    state.mailRunFromButton = true;
    runMailPass(application_, quill_, MailPass::Command);
}

// Shutdown ----------------------------------------------------------------------------------------

void QuillOrvakClass::Close_All() {
    if (!application_) return;
    skipErrors([&] { removeShortcut(AccountsFolderName); });
    skipErrors([&] { removeShortcut(HomeShortcutName); });
    skipErrors([&] {
        if (addInState().explorerOnNonFolder && explorer_) explorer_->setCurrentFolder(contactsFolder_);
    });
    skipErrors([&] { application_->outlookBar()->setVisible(true); });
    skipErrors([&] { removeCommands(*application_->commandBars(), menuEntries_); });
    skipErrors([&] { quill_.closeDatabase(); });
    releaseAll();
}

void QuillOrvakClass::releaseAll() {
    connections_.clear();
    menuEntries_ = {};
    buttons_ = {};
    explorer_.reset();
    accountsFolder_.reset();
    contactsFolder_.reset();
    namespace_.reset();
    application_.reset();
}

}  // namespace addin
