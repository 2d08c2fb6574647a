// qm demo: Quillmark at work in a scratch installation: the shipped mailbox and contacts come in,
// the mail client starts for the first time with the add-in, the accounts and contacts are entered,
// the waiting mail is recorded and one mail is sent, an activity, a task and a note are kept, and what
// the database then holds is shown, last the summary of the busiest account.
// Only what really happened is printed.

#include "apps/qm/installation_database.h"
#include "apps/qm/commands.h"
#include "apps/qm/installation_setup.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/mail_marks.h"
#include "apps/qm/outlook_actions.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/record_summary.h"
#include "apps/qm/task_note_windows.h"

#include "db/password.h"
#include "db/sql_text.h"
#include "db/tables.h"
#include "platform/dao/dao.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/user_properties.h"
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/import/vcard_import.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <iostream>
#include <string>
#include <vector>

namespace qm {

namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates that folder, so
// two demos never share a root; it returns null on failure.
fs::path scratchRoot() {
    std::string pattern = (fs::temp_directory_path() / "quillmark-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw UserError("cannot make a scratch folder for the demo");
    return pattern;
}

fs::path shipped(const char* file) {
    // QM_DEMO_FOLDER is fixed at build time; a missing file stops the demo, with its full path,
    // before anything is imported.
    const fs::path path = fs::path(QM_DEMO_FOLDER) / file;
    if (!fs::is_regular_file(path)) throw UserError("the demo's " + path.string() + " is missing");
    return path;
}

void tellImport(const char* what, const outlook::ImportReport& report, const outlook::FolderPtr& folder) {
    // For example, 12 mails with 2 skipped print "Imported 12 mails into Inbox (2 skipped).",
    // using the folder's own name.
    std::cout << "Imported " << report.imported << " " << what << " into " << folder->name();
    if (!report.skipped.empty()) std::cout << " (" << report.skipped.size() << " skipped)";
    std::cout << ".\n";
}

void importShipped(const std::string& profile) {
    // The profile's store is opened directly, with no client session, so the mail is already
    // waiting when the client first starts.
    auto ns = outlook::Namespace::openProfile(profile);
    const auto inbox = ns->getDefaultFolder(outlook::DefaultFolder::Inbox);
    tellImport("mails", outlook::importMail(shipped("mailbox.mbox"), inbox), inbox);
    const auto contacts = ns->getDefaultFolder(outlook::DefaultFolder::Contacts);
    tellImport("contacts", outlook::importContacts(shipped("contacts.vcf"), contacts), contacts);
}

// One session of the mail client with a person who answers every question Yes; true when the
// client closed with no window kept open.
bool inSession(const std::string& profile, const std::function<void(outlook::SessionUser&)>& work) {
    ui::TerminalOptions answers;
    // yes gives Yes to any question that has no entry in answers; the two listed questions get
    // their own answer instead.
    answers.yes = true;
    // The demo shows the add-in recording mail as it comes; the bulk synchroniser is qm sync's.
    answers.answers = {{"Do you wish to synchronize now?", "No"}, {"Do you still wish to stop the process?", "Yes"}};
    ui::TerminalUser person(answers, ui::Terminal::standard());
    // The terminal person stays the desktop's user for as long as this scope lasts;
    // keepTaskAndNote reads it back through ui::desktop().user().
    ui::ScopedDesktop desktop(person);
    outlook::SessionOptions options;
    options.profile = profile;
    outlook::SessionUser user(options);
    // The order is start, work, end, and endSession's result is returned; if work throws,
    // endSession is not reached and the exception leaves this function.
    user.startSession();
    work(user);
    return user.endSession();
}

// The first session after the installation: the person answers the welcome question Yes, the
// add-in starts up and passes once over the waiting mail, and the client closes.
void firstStart(const std::string& profile) {
    std::cout << "First start of the mail client (every question answered Yes, the bulk synchronisation declined):\n";
    const bool closed = inSession(profile, [](outlook::SessionUser& user) {
        // Add-in problems are printed one per line before the wait, so a load failure is shown
        // ahead of anything the add-in does.
        for (const auto& problem : user.application()->addIns().problems())
            std::cout << "  " << printable(problem) << "\n";
        user.wait();
    });
    std::cout << (closed ? "The mail client closed.\n" : "The mail client closed with a window kept open.\n");
}

// The contact names must be the full names of the imported vCards, because enterDirectory opens
// each one in Contacts by that name.
struct DemoAccount {
    const char* name;
    const char* address;
    std::vector<const char*> contacts;  // imported with the shipped contacts
};

// The first entry and its first contact are the ones bookActivity and keepTaskAndNote use, so the
// order of this list matters.
const std::vector<DemoAccount> DemoAccounts = {
    {"Harbourlight Outfitters", "orders@harbourlight.example", {"Nora Vance", "Mira Oduya"}},
    {"Kestrel Mills", "info@kestrelmills.example", {"Jonas Brandt"}},
};

// The salesperson's accounts entered in the account form, and the contacts that came with the
// shipped vCards tied to them in the contact form's account picker, as a person does it.
void enterDirectory(const std::string& profile) {
    // The count is kept outside the session; with the list above it comes to 2 + 1 = 3, which is
    // printed as "tied 3 contacts".
    std::size_t contacts = 0;
    inSession(profile, [&](outlook::SessionUser& user) {
        // The actions write their steps into this stream, which is never printed, so only the
        // summary lines reach the terminal.
        std::ostringstream steps;
        OutlookActionContext context{user, steps};
        // Each action is given only positional words, as Name=Value text or as names, with no
        // options.
        auto words = [](std::vector<std::string> positionals) {
            return OutlookActionArgs{.positionals = std::move(positionals), .options = {}};
        };
        for (const auto& account : DemoAccounts) {
            newItem(context, words({"account"}));
            setField(context, words({std::string("FileAs=") + account.name}));
            setField(context, words({std::string("Email1Address=") + account.address}));
            pressButton(context, words({"Save and Close"}));
            for (const char* contact : account.contacts) {
                openItem(context, words({"Contacts", contact}));
                // QMName1 is the field the account picker fills; setting it to the account's name
                // ties the contact to that account.
                setField(context, words({std::string("QMName1=") + account.name}));
                pressButton(context, words({"Save and Close"}));
                ++contacts;
            }
        }
    });
    std::cout << "Entered " << DemoAccounts.size() << " accounts in the account form and tied " << contacts
              << " contacts to them in the contact form.\n";
}

// The next day's work: the toolbar's Process Mails records the waiting mail, then a mail with an
// attachment goes to a contact and to an address nobody holds.
void workInTheClient(const std::string& profile) {
    std::cout << "The mail client starts again; Process Mails is pressed and one mail is sent.\n";
    inSession(profile, [](outlook::SessionUser& user) {
        // The session is waited on before Process Mails is clicked.
        user.wait();
        user.click("Process Mails");

        auto window = user.compose(outlook::ItemType::Mail);
        const outlook::ItemPtr mail = window->currentItem();
        mail->recipients()->add("nora.vance@harbourlight.example", outlook::RecipientType::To);
        mail->recipients()->add("buyer@newprospect.example", outlook::RecipientType::CC);
        user.type(window, "Subject", "Spring order: Nora's quote accepted");
        user.type(window, "Body", "Please find the signed order attached.");
        const std::string order = "Order 2001-117\n40 jackets, 60 trousers\n";
        // The attachment is made from the string's bytes, so no file is needed; the summary later
        // lists what QMATTACHMENT holds for it.
        mail->attachments()->addContent("order.txt", {order.begin(), order.end()});
        user.press(window, "Send");
        // A window still open after Send counts as not sent; otherwise the subject is read back
        // from the item.
        std::cout << (window->isOpen() ? "The mail was not sent.\n"
                                       : "Sent \"" + printable(mail->text("Subject")) + "\".\n");
    });
}

// A visit booked in the activity form: tomorrow at ten with the first account and its contact,
// marked done.
void bookActivity(const std::string& profile) {
    std::string booked;
    inSession(profile, [&](outlook::SessionUser& user) {
        std::ostringstream steps;
        OutlookActionContext context{user, steps};
        auto words = [](std::vector<std::string> positionals) {
            return OutlookActionArgs{.positionals = std::move(positionals), .options = {}};
        };
        newItem(context, words({"activity"}));
        auto window = user.application()->activeInspector();
        // Dates are serials counted in days: today + 1 + 10/24 is tomorrow at 10:00, so with today
        // at 45000 the start is 45001.4167, and adding 1/24 puts the end at 11:00.
        const runtime::DateValue start{win::today().serial + 1 + 10.0 / 24};
        user.type(window, "Start", start);
        user.type(window, "End", runtime::DateValue{start.serial + 1.0 / 24});
        setField(context, words({"Subject=Fitting of the spring order"}));
        setField(context, words({std::string("Accounts=") + DemoAccounts.front().name}));
        setField(context, words({std::string("Contacts=") + DemoAccounts.front().contacts.front()}));
        setField(context, words({"QMActivityDone=Yes"}));
        // The item is held before Save and Close shuts the window, so its subject can still be
        // read afterwards.
        const auto item = window->currentItem();
        pressButton(context, words({"Save and Close"}));
        booked = item->text("Subject");
        // A leading "* " is removed from the subject that is read back, so "* Fitting of the
        // spring order" is printed without it.
        if (booked.starts_with("* ")) booked = booked.substr(2);
    });
    std::cout << "Booked the activity \"" << printable(runtime::trim(booked)) << "\" with "
              << DemoAccounts.front().name << " and " << DemoAccounts.front().contacts.front()
              << " in the activity form.\n";
}

// A task from the toolbar's New Task for the first contact, put on the calendar for an hour (the
// times window answered OK), and a note attached to the first account in Note Attachment.
void keepTaskAndNote(const std::string& profile) {
    const DemoAccount& first = DemoAccounts.front();
    inSession(profile, [&](outlook::SessionUser& user) {
        std::ostringstream steps;
        OutlookActionContext context{user, steps};
        auto words = [](std::vector<std::string> positionals) {
            return OutlookActionArgs{.positionals = std::move(positionals), .options = {}};
        };
        newItem(context, words({"task"}));
        setField(context, words({"Subject=Call back about the fitting"}));
        linkItem(context, words({first.contacts.front()}));
        // TotalWork is given as 60, which the comment above calls an hour.
        setField(context, words({"TotalWork=60"}));
        pressButton(context, words({"Save and Close"}));

        auto window = user.compose(outlook::ItemType::Note);
        user.type(window, "Body", "Prefers deliveries before noon");
        ui::User* person = ui::desktop().user();
        // For this one save the desktop's user is an actor that answers the notes window with the
        // first account's name; the terminal person is put back right after.
        AtTheNotesWindow actor(*person, {.contact = false, .name = first.name});
        ui::desktop().setUser(&actor);
        user.saveAndClose(window);
        ui::desktop().setUser(person);
    });
    std::cout << "Wrote a task for " << first.contacts.front() << " with the toolbar's New Task (shown on the calendar)"
              << " and attached a note to " << first.name << ".\n";
}

// What the mail passes left on the shipped mail.
void tellMailMarks(const std::string& profile) {
    // runDemo calls this twice, after the first start and after the day's work, so the marks can
    // be compared.
    std::cout << describe(inboxMarks(*outlook::Namespace::openProfile(profile))) << "\n";
}

std::string cell(const runtime::Variant& value) {
    // Null and empty values give "", so listRows can leave those cells out.
    return value.isNull() || value.isEmpty() ? std::string() : printable(runtime::trim(runtime::toText(value)));
}

void listRows(dao::Database& database, const char* title, const std::string& statement) {
    auto rows = database.CreateSnapshot(statement);
    // The title ends in " none" when the statement returns no rows.
    std::cout << title << (rows->Eof() ? " none\n" : "\n");
    for (; !rows->Eof(); rows->MoveNext()) {
        std::string line;
        for (int i = 0; i < rows->Fields().Count(); ++i) {
            const std::string text = cell(rows->Fields()[i].Value());
            // Empty cells are skipped and the others are joined by two spaces, so the cells 7,
            // empty, Nora print as "  7  Nora".
            if (!text.empty()) line += (line.empty() ? "" : "  ") + text;
        }
        std::cout << "  " << line << "\n";
    }
}

void summarise(const win::Installation& installation) {
    auto database = openInstallationDatabase(installation, true);
    std::cout << "The database " << installed::database() << " now holds:\n";
    for (const auto& table : db::tables()) {
        auto count = database->CreateSnapshot("select count(*) as n from " + table.name);
        // Names shorter than 14 characters are padded to 14, so QMNOTES gets 7 spaces; longer
        // names get one space.
        std::cout << "  " << table.name << std::string(table.name.size() < 14 ? 14 - table.name.size() : 1, ' ')
                  << cell(count->Fields()[0].Value()) << " rows\n";
    }
    listRows(*database, "Accounts:", "select AccountId, Account from QMACCOUNT order by Account");
    listRows(*database, "Contacts:", "select ContactId, FullName, Account, [E-mail] from QMCONTACT order by FullName");
    listRows(*database, "Mail history (mail code, I received / O sent, account, contact or address, subject):",
             "select MailID, CallOrType, Account, Contact, Summary from QMAUDIT where Type = 'MAIL' order by MailID");
    listRows(*database, "Activities (code, account, contact, date, time, done):",
             "select AuditNumber, Account, Contact, [Date], [Time], Activitydone from QMACTIVITY");
    listRows(*database, "Tasks (code, contact or account, subject, date):",
             "select TaskID, Account, Contact, Summary, [Date] from QMAUDIT where Type = 'TASK'");
    listRows(*database, "Notes (attached to, account, contact, note):",
             "select N.Type, A.Account, A.Contact, A.Summary from QMNOTES N, QMAUDIT A where A.EntryId = N.Entryid and "
             "A.Type = 'NOTE'");
    listRows(*database, "Stored attachments (name in the mail, name in D:\\Documents):",
             "select OldFileName, NewFileName from QMATTACHMENT");
    database->Close();
}

// The account with the most history, as qm account show shows it.
void showBusiestAccount(const win::Installation& installation, const std::string& profile) {
    std::string busiest;
    // most starts at -1, so the first account is taken even with no history, and because > is
    // strict a tie keeps the account that comes first alphabetically.
    long most = -1;
    {
        auto database = openInstallationDatabase(installation, true);
        auto accounts = database->CreateSnapshot("select AccountId, Account from QMACCOUNT where IsSynchronised = '1' "
                                                 "order by Account");
        for (; !accounts->Eof(); accounts->MoveNext()) {
            // The account's id goes into the statement as text through db::sqlText.
            auto count = database->CreateSnapshot("select count(*) from QMAUDIT where AccountID = " +
                                                  db::sqlText(runtime::textOrEmpty(accounts->Fields()[0].Value())));
            const long rows = runtime::toLong(count->Fields()[0].Value());
            if (rows > most) {
                most = rows;
                busiest = runtime::textOrEmpty(accounts->Fields()[1].Value());
            }
        }
        // The database is closed in this inner scope, before the client session below begins.
        database->Close();
    }
    // With no synchronised account, no summary is printed.
    if (busiest.empty()) return;
    std::cout << "The busiest account, as qm account show \"" << printable(busiest) << "\" shows it:\n";
    inSession(profile, [&](outlook::SessionUser&) {
        // The summary is printed inside a client session, after makeSummaryClassesCreatable.
        makeSummaryClassesCreatable();
        printAccountSummary(std::cout, busiest, false);
    });
}

void showLogs(const win::Installation& installation) {
    std::vector<std::string> logs;
    for (char drive : {'C', 'D'}) {
        std::error_code ignored;
        // Only the top of each drive folder is searched; if a folder cannot be read, the error is
        // ignored and it adds nothing.
        for (const auto& entry : fs::directory_iterator(installation.driveFolder(drive), ignored)) {
            // The .LOG extension is matched in any case, and each log prints as C:\NAME.LOG = real
            // path.
            if (entry.is_regular_file() && runtime::equalsNoCase(entry.path().extension().string(), ".LOG")) {
                logs.push_back(std::string(1, drive) + ":\\" + entry.path().filename().string() + " = " +
                               entry.path().string());
            }
        }
    }
    std::sort(logs.begin(), logs.end());
    std::cout << "Logs:" << (logs.empty() ? " none written\n" : "\n");
    for (const auto& log : logs) std::cout << "  " << log << "\n";
}

void runDemo(const GlobalOptions& options) {
    // Without --profile, the demo runs under FirstProfile.
    const std::string profile = options.profile.value_or(FirstProfile);
    const win::Installation installation(scratchRoot());
    std::cout << "Quillmark demo in the scratch installation " << installation.root().string() << "\n";
    setUpInstallation(installation, profile, false);
    std::cout << "Installed Quillmark for the profile " << profile << ".\n";
    // The installation is set up before this scope begins; from here on it is the current
    // installation for every step below.
    win::ScopedInstallation scope(installation);
    makeSessionClassesCreatable(profile);
    // The import comes before the first start, so the add-in finds mail waiting on its first pass.
    importShipped(profile);
    firstStart(profile);
    tellMailMarks(profile);
    enterDirectory(profile);
    workInTheClient(profile);
    bookActivity(profile);
    keepTaskAndNote(profile);
    tellMailMarks(profile);
    summarise(installation);
    showLogs(installation);
    showBusiestAccount(installation, profile);
    // The scratch installation is left in place, so this command can look into it afterwards.
    std::cout << "Look around with: qm --root " << installation.root().string() << " items Inbox\n";
}

}  // namespace

void defineDemoCommand(CLI::App& command, const GlobalOptions& options) {
    // options is captured by reference, so it has to outlive the parsing that runs this callback.
    command.callback([&options] { runDemo(options); });
}

}  // namespace qm
