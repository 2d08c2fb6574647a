// qm demo: Quillmark at work in a scratch installation: the shipped mailbox and contacts come in,
// the mail client starts for the first time with the add-in, and what the database then holds is
// shown. Only what really happened is printed.

#include "apps/qm/commands.h"
#include "apps/qm/installation_setup.h"

#include "addin/addin_class_id.h"
#include "db/password.h"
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
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace qm {

namespace {

namespace fs = std::filesystem;

fs::path scratchRoot() {
    std::string pattern = (fs::temp_directory_path() / "quillmark-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw UserError("cannot make a scratch folder for the demo");
    return pattern;
}

fs::path shipped(const char* file) {
    const fs::path path = fs::path(QM_DEMO_FOLDER) / file;
    if (!fs::is_regular_file(path)) throw UserError("the demo's " + path.string() + " is missing");
    return path;
}

void tellImport(const char* what, const outlook::ImportReport& report, const outlook::FolderPtr& folder) {
    std::cout << "Imported " << report.imported << " " << what << " into " << folder->name();
    if (!report.skipped.empty()) std::cout << " (" << report.skipped.size() << " skipped)";
    std::cout << ".\n";
}

void importShipped(const std::string& profile) {
    auto ns = outlook::Namespace::openProfile(profile);
    const auto inbox = ns->getDefaultFolder(outlook::DefaultFolder::Inbox);
    tellImport("mails", outlook::importMail(shipped("mailbox.mbox"), inbox), inbox);
    const auto contacts = ns->getDefaultFolder(outlook::DefaultFolder::Contacts);
    tellImport("contacts", outlook::importContacts(shipped("contacts.vcf"), contacts), contacts);
}

// The first session after the installation: the person answers the welcome question Yes, the
// add-in starts up and passes once over the waiting mail, and the client closes.
void firstStart(const std::string& profile) {
    if (!runtime::registry().isRegistered(addin::AddInClassId)) {
        std::cout << "The add-in is not part of this build yet: no first start and no start-up mail pass.\n";
        return;
    }
    std::cout << "First start of the mail client (every question answered Yes):\n";
    ui::TerminalOptions answers;
    answers.yes = true;
    ui::TerminalUser person(answers, ui::Terminal::standard());
    ui::ScopedDesktop desktop(person);
    outlook::Application::registerClass(profile);
    outlook::SessionOptions options;
    options.profile = profile;
    outlook::SessionUser user(options);
    user.startSession();
    for (const auto& problem : user.application()->addIns().problems()) std::cout << "  " << problem << "\n";
    user.wait();
    const bool closed = user.endSession();
    std::cout << (closed ? "The mail client closed.\n" : "The mail client closed with a window kept open.\n");
}

// What the start-up mail pass left on the shipped mail.
void tellMailMarks(const std::string& profile) {
    auto ns = outlook::Namespace::openProfile(profile);
    std::size_t mails = 0, later = 0, recorded = 0;
    ns->getDefaultFolder(outlook::DefaultFolder::Inbox)->items()->forEach([&](const outlook::ItemPtr& item) {
        ++mails;
        const auto marks = item->userProperties();
        if (runtime::toText(marks->value("ORVAKProcLater")) == "1") ++later;
        if (runtime::toText(marks->value("ORVAKPROCESSED")) == "1") ++recorded;
    });
    std::cout << "The Inbox holds " << mails << " mails: " << later << " marked to be recorded later, " << recorded
              << " recorded.\n";
}

std::string cell(const runtime::Variant& value) {
    return value.isNull() || value.isEmpty() ? std::string() : runtime::trim(runtime::toText(value));
}

void listRows(dao::Database& database, const char* title, const std::string& statement) {
    auto rows = database.CreateSnapshot(statement);
    std::cout << title << (rows->Eof() ? " none\n" : "\n");
    for (; !rows->Eof(); rows->MoveNext()) {
        std::string line;
        for (int i = 0; i < rows->Fields().Count(); ++i) {
            const std::string text = cell(rows->Fields()[i].Value());
            if (!text.empty()) line += (line.empty() ? "" : "  ") + text;
        }
        std::cout << "  " << line << "\n";
    }
}

void summarise(const win::Installation& installation) {
    auto database = dao::OpenDatabase(installation.resolve(installed::Database), false, true,
                                      db::connectText(db::databasePassword()));
    std::cout << "The database " << installed::Database << " now holds:\n";
    for (const auto& table : db::tables()) {
        auto count = database->CreateSnapshot("select count(*) as n from " + table.name);
        std::cout << "  " << table.name << std::string(table.name.size() < 14 ? 14 - table.name.size() : 1, ' ')
                  << cell(count->Fields()[0].Value()) << " rows\n";
    }
    listRows(*database, "Accounts:", "select AccountId, Account from QMACCOUNT order by Account");
    listRows(*database, "Contacts:", "select ContactId, FullName, Account, [E-mail] from QMCONTACT order by FullName");
    database->Close();
}

void showLogs(const win::Installation& installation) {
    std::vector<std::string> logs;
    for (char drive : {'C', 'D'}) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(installation.driveFolder(drive), ignored)) {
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
    const win::Installation installation(scratchRoot());
    std::cout << "Quillmark demo in the scratch installation " << installation.root().string() << "\n";
    setUpInstallation(installation, options.profile, false);
    std::cout << "Installed Quillmark for the profile " << options.profile << ".\n";
    win::ScopedInstallation scope(installation);
    importShipped(options.profile);
    firstStart(options.profile);
    tellMailMarks(options.profile);
    summarise(installation);
    showLogs(installation);
    std::cout << "Look around with: qm --root " << installation.root().string() << " items Inbox\n";
}

const CommandRegistration registration{"demo", [](CLI::App& app, const GlobalOptions& options) {
    app.add_subcommand("demo", "Show Quillmark at work in a scratch installation")->callback([&options] {
        runDemo(options);
    });
}};

}  // namespace
}  // namespace qm
