/*
 * Builds a throwaway installation for each test: an INI file, a new database, two contact
 * templates and the registered synchroniser classes. It then starts a mail client session on a
 * fixed profile and opens the database. Helpers add contacts, mail and rows, start a run the way
 * the add-in does, and read back database rows, the run log and item properties. WhenShown posts a
 * task to the desktop queue again and again. Each pass steps the fixed clock so the progress
 * window's timers come due, and it acts once when the progress label shows the awaited phase.
 */
#include "sync/tests/sync_fixture.h"

#include "common/form_names.h"
#include "db/password.h"
#include "db/sql_text.h"
#include "db/tables.h"
#include "mailtrack/updt_mail.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/registry.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"
#include "platform/win/installation.h"
#include "sync/qm_sync.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mailsync::testing {

namespace {

// The profile name the session is opened on.
constexpr const char* Profile = "Outlook";

// Any old content is truncated, and binary mode writes the \r\n line ends exactly as given.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A minimal contact template: the contact message class with one general page holding a company
// text box. The same layout is written for both template files.
outlook::FormTemplate contactForm() {
    outlook::FormTemplate form;
    form.messageClass = "IPM.Contact";
    outlook::FormControlLayout company;
    company.name = std::string(common::form::Company);
    company.kind = "TextBox";
    form.form.pages.push_back({std::string(common::form::GeneralPage), {company}});
    return form;
}

}  // namespace

// Order matters here. The INI, folders, database and templates exist before the classes are
// registered and the session starts. The accounts folder is added before the database is opened.
// clockScope_ is built from clock_, which is declared before it.
SyncFixture::SyncFixture(runtime::Locale locale)
    : clock_(runtime::makeDateTime(2002, 12, 25, 14, 30)), clockScope_(clock_), locale_(std::move(locale)) {
    std::filesystem::create_directories(installation_.path("C:\\WINDOWS\\SYSTEM"));
    // The drive sections name C: and D:, and the data, documents and templates folders are made
    // under D: to match.
    write(installation_.path("C:\\WINDOWS\\SYSTEM\\Quillmark.INI"),
          "[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n");
    std::filesystem::create_directories(installation_.path("D:\\Data"));
    std::filesystem::create_directories(installation_.path("D:\\Documents"));
    db::createDatabase(installation_.path("D:\\Data\\Quillmark.MDB"), db::defaultPassword());
    std::filesystem::create_directories(installation_.path("D:\\Templates"));
    outlook::writeFormTemplate(installation_.path("D:\\Templates\\ORVKACCT.OFT"), contactForm());
    outlook::writeFormTemplate(installation_.path("D:\\Templates\\ORVKCONT.OFT"), contactForm());
    mailtrack::registerUpdtMailClass();
    registerSynchroniserClass();
    outlook::SessionOptions options;
    options.profile = Profile;
    options.withWindow = false;
    options.currentUser = "Sales Person";
    session_ = std::make_unique<outlook::SessionUser>(options);
    session_->startSession();
    // The accounts folder is a Contacts-type folder at the store root, and accountsFolder finds it
    // by this name.
    session_->store()->root()->folders()->add("Quillmark Accounts", outlook::DefaultFolder::Contacts);
    // resolve maps the Windows-style path into the temporary installation.
    database_ = dao::OpenDatabase(win::installation().resolve("D:\\Data\\Quillmark.MDB"), false, false,
                                  db::connectText(db::databasePassword()));
}

// The session is ended only if it is still open, because a test may have ended it itself.
SyncFixture::~SyncFixture() {
    if (database_) database_->Close();
    if (session_->inSession()) session_->endSession();
}

outlook::FolderPtr SyncFixture::folder(outlook::DefaultFolder which) const {
    return session_->store()->getDefaultFolder(which);
}

outlook::FolderPtr SyncFixture::accountsFolder() const {
    return session_->store()->root()->folders()->find("Quillmark Accounts");
}

void SyncFixture::removeAccountsFolder() {
    auto accounts = accountsFolder();
    accounts->remove();
    accounts->remove();
}

// Each call creates a new synchroniser object. The caption is set before Display so that every
// message box carries the title the scripted boxes expect.
void SyncFixture::synchronise() {
    auto synchroniser = runtime::registry().createObject(SynchroniserClassId);
    synchroniser->setProperty("sMessageCaption", std::string("Quillmark"));
    std::vector<runtime::Variant> none;
    synchroniser->invoke("Display", none);
    synchroniser->invoke("CloseUp", none);
}

void SyncFixture::synchroniseFirstTime(bool withContacts) {
    user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    if (withContacts) user().expectBox({BackupQuestion, ui::vbNo, "Quillmark", ui::vbYesNo});
    synchronise();
}

outlook::ItemPtr SyncFixture::addContact(const std::string& first, const std::string& last, const std::string& company,
                                         const std::string& email, const std::string& emailType) {
    auto contact = folder(outlook::DefaultFolder::Contacts)->items()->add(outlook::ItemType::Contact);
    contact->set("FirstName", first);
    contact->set("LastName", last);
    contact->set("FullName", first.empty() && last.empty() ? std::string() : first + " " + last);
    contact->set("FileAs", last.empty() ? first : last + ", " + first);
    contact->set("CompanyName", company);
    if (!email.empty()) {
        contact->set("Email1Address", email);
        contact->set("Email1AddressType", emailType);
        contact->set("Email1DisplayName", first + " " + last + (emailType == "SMTP" ? " (" + email + ")" : ""));
    }
    contact->save();
    return contact;
}

// setStored is used for the fields the client would fill in itself: sender, sent flag and received
// time. Every received mail gets the same received time and is left read.
outlook::ItemPtr SyncFixture::receive(const outlook::FolderPtr& folder, const Sender& sender, const std::string& subject) {
    auto mail = folder->items()->add(outlook::ItemType::Mail);
    mail->setStored("SenderName", sender.name);
    mail->setStored("SenderEmailAddress", sender.address);
    mail->setStored("SenderEmailType", outlook::addressTypeOf(sender.address));
    mail->setStored("Sent", true);
    mail->setStored("ReceivedTime", runtime::makeDateTime(2002, 11, 5, 10, 15));
    mail->set("Subject", subject);
    mail->set("UnRead", false);
    mail->save();
    return mail;
}

outlook::ItemPtr SyncFixture::sent(const outlook::FolderPtr& folder, const std::vector<std::string>& to,
                                   const std::string& subject) {
    auto mail = folder->items()->add(outlook::ItemType::Mail);
    // Each address is added as its own display name and address, with the type taken from its
    // form, as a To recipient.
    for (const auto& address : to) mail->recipients()->add(outlook::AddressData{address, address, outlook::addressTypeOf(address)}, outlook::RecipientType::To);
    mail->setStored("Sent", true);
    // Sent mail is stamped with a fixed time distinct from the time receive uses, so tests can
    // tell the two directions apart by date.
    mail->setStored("ReceivedTime", runtime::makeDateTime(2002, 10, 7, 16, 0));
    mail->set("Subject", subject);
    mail->save();
    return mail;
}

// Each value passes through sqlText before joining the statement, and every row added here counts
// as synchronised ('1').
void SyncFixture::addContactRow(const std::string& id, const std::string& name, const std::string& email) {
    database_->Execute("Insert into QmContact (ContactId, Contact, FullName, IsSynchronised, [E-Mail]) values (" +
                       db::sqlText(id) + ", " + db::sqlText(name) + ", " + db::sqlText(name) + ", '1', " +
                       db::sqlText(email) + ")");
}

void SyncFixture::addAccountRow(const std::string& id, const std::string& name, const std::string& synchronised,
                                const std::string& email) {
    database_->Execute("Insert into QmAccount (AccountId, Account, IsSynchronised, [E-Mail]) values (" +
                       db::sqlText(id) + ", " + db::sqlText(name) + ", " + db::sqlText(synchronised) + ", " +
                       db::sqlText(email) + ")");
}

std::vector<std::string> SyncFixture::rows(const std::string& sql) {
    std::vector<std::string> result;
    auto set = database_->CreateSnapshot(sql);
    for (; !set->Eof(); set->MoveNext()) {
        std::string line;
        for (int i = 0; i < set->Fields().Count(); ++i) {
            const runtime::Variant value = set->Fields()[i].Value();
            if (i > 0) line += "|";
            line += value.isNull() ? "" : runtime::toText(value);
        }
        result.push_back(line);
    }
    return result;
}

// A trailing \r is dropped, and each line is cut at its last " : ", so "processing : Subject :
// Offer : <time>" becomes "processing : Subject : Offer". If the log file is missing, the stream
// fails and the result is empty.
std::vector<std::string> SyncFixture::runLog() const {
    std::ifstream in(installation_.path(RunLog), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto time = line.rfind(" : ");
        lines.push_back(time == std::string::npos ? line : line.substr(0, time));
    }
    return lines;
}

// The match is on a whole line, not a substring.
bool SyncFixture::logHas(const std::string& line) const {
    const auto lines = runLog();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A missing property gives an empty string.
std::string SyncFixture::userProperty(const outlook::Item& item, const std::string& name) {
    auto property = item.userProperties()->find(name);
    return property ? runtime::textOrEmpty(property->value()) : "";
}

bool SyncFixture::exists(const std::string& windowsPath) const {
    return std::filesystem::exists(installation_.path(windowsPath));
}

// Watching starts in the constructor, so a WhenShown must exist before synchronise is called.
WhenShown::WhenShown(win::ManualClock& clock, std::string phaseStart, std::function<void(ui::Form&)> act)
    : clock_(clock), phase_(std::move(phaseStart)), act_(std::move(act)) {
    watch();
}

// Each pass looks for a window named Form1 whose Prog__Lbl caption begins with the phase text,
// acts on it at most once, then moves the clock on 5 ms. The pass posts itself again while any
// window is open or no action has happened yet. A control that is not a Label makes the reference
// dynamic_cast throw std::bad_cast.
void WhenShown::watch() {
    ui::desktop().post([this] {
        for (ui::Form* window : ui::desktop().openWindows()) {
            if (window->name() != "Form1" || acted_) continue;
            const auto& label = dynamic_cast<ui::Label&>(window->control("Prog__Lbl"));
            if (label.caption().rfind(phase_, 0) != 0) continue;
            acted_ = true;
            act_(*window);
            break;
        }
        clock_.advanceMilliseconds(5);
        if (!ui::desktop().openWindows().empty() || !acted_) watch();
    });
}

}  // namespace mailsync::testing
