/*
 * Lays down a fresh installation and registers it with the mail session. setUpInstallation writes,
 * in order, the configuration file, the first-start marker, the database (a local file or a
 * server's), three form templates, the help and home pages, and a shell launcher for the associate
 * program. It then makes the profile's message store, sets it as the default profile and registers
 * the add-in, returning a description of each step. It works under the installation's scope, and
 * its refusing checks (the profile's store, an existing installation, the server) come before any
 * file is written. holdsInstallation tests for any of three files an installation places, and
 * addProfile only makes a message store in one that exists.
 */
#include "apps/qm/installation_setup.h"

#include "addin/addin_class_id.h"
#include "apps/qm/installation_database.h"
#include "apps/qm/options.h"
#include "common/database_location.h"
#include "common/form_names.h"
#include "db/password.h"
#include "db/tables.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/profiles.h"
#include "platform/outlook/session/addin_list.h"
#include "platform/outlook/session/form_template.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace qm {

namespace installed {

// The settings a fresh installation starts from. setUpInstallation copies them and adds the server
// when one is given.
common::Configuration configuration() {
    common::Configuration made;
    made.localDrive = LocalDrive;
    made.dataDrive = DataDrive;
    made.databaseKind = common::DatabaseKindAccess;
    return made;
}

// Derived from the same settings, so holdsInstallation and setUpInstallation agree on where the
// database file lies.
std::string database() { return common::databasePath(configuration()); }

std::string configurationFile(const win::Installation& installation) {
    return installation.systemDirectory() + "\\" + common::ConfigurationFileName;
}

std::string firstStartMarker(const win::Installation& installation) {
    return installation.systemDirectory() + "\\" + common::FirstStartMarker;
}

}  // namespace installed

namespace {

namespace fs = std::filesystem;

// Installed text files are Windows files: lines end in CR LF.
void writeTextFile(const win::Installation& installation, std::string_view windowsPath, std::string_view text) {
    // resolve maps the Windows path to a file under the installation's root, and its directories
    // are made first. Binary mode keeps the CR LF exactly as written, and trunc replaces an older
    // file.
    const fs::path file = installation.resolve(windowsPath);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check makes a failed flush show in the stream state too.
    out.close();
    if (!out) throw UserError("cannot write " + std::string(windowsPath));
}

outlook::FormControlLayout control(std::string_view name, std::string_view kind, double left, double top,
                                   double width, double height, std::string caption = {}) {
    outlook::FormControlLayout layout;
    layout.name = name;
    layout.kind = kind;
    layout.left = left;
    layout.top = top;
    layout.width = width;
    layout.height = height;
    layout.caption = std::move(caption);
    return layout;
}

outlook::FormTemplate formTemplate(std::string messageClass, outlook::FormPageLayout page) {
    outlook::FormTemplate made;
    made.messageClass = std::move(messageClass);
    made.form.pages.push_back(std::move(page));
    return made;
}

// The account's contacts grid covers the notes box; the add-in shows the notes again when it
// takes the grid away.
outlook::FormTemplate accountTemplate() {
    // Notes and ContactEntry share the rectangle at 8, 36, 540 by 196, which is how the grid
    // covers the notes box.
    return formTemplate("IPM.Contact", {std::string(common::form::GeneralPage),
                                        {control(common::form::CompanyLabel, "Label", 8, 12, 60, 12, "Company :"),
                                         control(common::form::Company, "TextBox", 72, 10, 200, 16),
                                         control(common::form::Notes, "TextBox", 8, 36, 540, 196),
                                         control(common::form::ContactEntry, common::form::ContactEntryClassId, 8, 36,
                                                 540, 196)}});
}

// The add-in puts its account picker in the company box's place.
outlook::FormTemplate contactTemplate() {
    return formTemplate("IPM.Contact", {std::string(common::form::GeneralPage),
                                        {control(common::form::CompanyLabel, "Label", 8, 44, 78, 12, "Company :"),
                                         control(common::form::Company, "TextBox", 90, 42, 123.75, 15.75)}});
}

// The add-in places the activity details control on the empty page.
outlook::FormTemplate activityTemplate() {
    return formTemplate("IPM.Appointment", {std::string(common::form::ActivityPage), {}});
}

// The add-in starts the file association program as data drive + "\\associate.exe": there a
// launcher runs the program built beside qm on this installation's root.
constexpr const char* AssociateProgram = "\\associate.exe";

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Each single quote becomes the sequence that closes the quoting, adds an escaped quote and
    // reopens it: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void writeProgramLauncher(const win::Installation& installation) {
    std::error_code failed;
    // The directory of the running program, so the launcher points at the associate program beside
    // qm.
    const fs::path beside = fs::read_symlink("/proc/self/exe", failed).parent_path() / "associate";
    const std::string file = std::string(installed::DataDrive) + AssociateProgram;
    // The script sets QUILLMARK_ROOT to the absolute root and execs the associate program, passing
    // on every argument.
    writeTextFile(installation, file,
                  "#!/bin/sh\nQUILLMARK_ROOT=" + shellQuoted(fs::absolute(installation.root()).string()) +
                      " exec " + shellQuoted(beside.string()) + " \"$@\"\n");
    // The execute bits are added to the file's existing permissions rather than replacing them.
    fs::permissions(installation.resolve(file), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, failed);
}

std::string page(std::string_view title, std::string_view body) {
    // Lines end in CR LF like the other installed text files, and the title appears in both the
    // title element and the heading.
    return "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>" + std::string(title) +
           "</title></head>\r\n<body><h1>" + std::string(title) + "</h1>\r\n" + std::string(body) +
           "\r\n</body></html>\r\n";
}

// The first start offers the store's user for registration: a new store's user is its profile.
void makeMessageStore(const std::string& profile) {
    auto store = outlook::Namespace::openProfile(profile);
    // The user is set only on a store that has none, so a store that already has a user keeps it.
    if (store->currentUser().empty()) store->setCurrentUser(profile);
}

void removeDatabase(const fs::path& file) {
    // A journal left beside the old file would be played into the new one.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(fs::path(file.string() + suffix));
}

}  // namespace

bool holdsInstallation(const win::Installation& installation) {
    for (const std::string& file :
         {installed::configurationFile(installation), installed::firstStartMarker(installation), installed::database()}) {
        // Any one of the three files is enough, so a partly written installation also counts as
        // held.
        if (fs::exists(installation.resolve(file))) return true;
    }
    return false;
}

namespace {

// The team's database on the server, made when it holds no tables: one step under the writers'
// lock, so that two installations made at once make it once.
std::string setUpServerDatabase(const dao::ServerAddress& server) {
    const common::DatabaseLocation location{
        .file = {}, .connect = common::serverConnectText(server), .shown = dao::describe(server), .server = true};
    // Opened for writing, since the tables may have to be made.
    auto database = openDatabase(location, false);
    bool made = false;
    database->RunIndivisibly([&] {
        // Refreshed inside the indivisible step, so the count sees tables another installation
        // made a moment before.
        database->TableDefs().Refresh();
        if (database->TableDefs().Count() > 0) return;
        db::createTables(*database);
        made = true;
    });
    database->Close();
    return "the database " + location.shown +
           (made ? " on the server (its tables, indexes, counter row and searchable fields)"
                 : " on the server, joined (it holds a team's tables already)");
}

}  // namespace

std::vector<std::string> setUpInstallation(const win::Installation& installation, const std::string& profile,
                                           bool replace, const std::optional<dao::ServerAddress>& server) {
    win::ScopedInstallation scope(installation);
    outlook::Namespace::storeFileOf(profile);  // a profile that cannot name a store stops us before any file is written
    // With replace set, the old files are not removed first; each step below overwrites its own
    // file.
    if (holdsInstallation(installation) && !replace) {
        throw UserError("there is an installation in " + installation.root().string() +
                        " already; --force installs over it, --add-profile adds a profile to it");
    }
    // A server that cannot be reached stops us before any file is written.
    const std::optional<std::string> serverDatabase =
        server ? std::optional(setUpServerDatabase(*server)) : std::nullopt;
    installation.createLayout();
    std::vector<std::string> written;

    const std::string configuration = installed::configurationFile(installation);
    common::Configuration settings = installed::configuration();
    if (server) common::setServer(settings, *server);
    writeTextFile(installation, configuration, common::configurationText(settings));
    written.push_back(configuration);
    const std::string marker = installed::firstStartMarker(installation);
    writeTextFile(installation, marker, std::string(installed::DataDrive) + "\r\n");
    written.push_back(marker);

    const fs::path database = installation.resolve(installed::database());
    // The old local database and its side files are removed even when the new database is on a
    // server.
    removeDatabase(database);
    fs::create_directories(database.parent_path());
    if (serverDatabase) {
        written.push_back(*serverDatabase);
    } else {
        // The local file is made with the database password and closed at once; commands open it
        // later through the configuration.
        db::createDatabase(database, db::databasePassword())->Close();
        written.push_back(installed::database());
    }

    for (const auto& [templateFile, made] : {std::pair{common::form::AccountTemplate, accountTemplate()},
                                             std::pair{common::form::ContactTemplate, contactTemplate()},
                                             std::pair{common::form::ActivityTemplate, activityTemplate()}}) {
        // Each template lies under the data drive, whose directories are made before it is
        // written.
        const std::string file = installed::DataDrive + std::string(templateFile);
        const fs::path path = installation.resolve(file);
        fs::create_directories(path.parent_path());
        outlook::writeFormTemplate(path, made);
        written.push_back(file);
    }

    const std::string home = page("Quillmark", "<p>Your accounts, contacts, activities and mail history, "
                                               "inside your mail client.</p>");
    const std::string help = page("Quillmark help",
                                  "<p>Open an account from the Quillmark Accounts folder to see its contacts. "
                                  "Process Mails on the Quillmark toolbar records the mail waiting in your Inbox "
                                  "against the accounts and contacts whose addresses it carries.</p>");
    writeTextFile(installation, installed::HelpPage, help);
    written.push_back(installed::HelpPage);
    // The same home page is written to both places.
    for (const char* file : {installed::HomePage, installed::DataDriveHomePage}) {
        writeTextFile(installation, file, home);
        written.push_back(file);
    }

    writeProgramLauncher(installation);
    written.push_back(std::string(installed::DataDrive) + AssociateProgram);

    // The last three steps change session state rather than files, so their entries describe that
    // state instead of naming a file.
    makeMessageStore(profile);
    outlook::setDefaultProfile(profile);
    written.push_back("the message store of the profile " + profile);
    outlook::registerAddIn(addin::AddInClassId);
    written.push_back(std::string(outlook::AddInListFile) + " naming " + std::string(addin::AddInClassId));
    return written;
}

// Refuses a profile whose store file exists already. Otherwise only its message store is made; the
// configuration, the database and the default profile stay as they are.
void addProfile(const win::Installation& installation, const std::string& profile) {
    win::ScopedInstallation scope(installation);
    if (fs::exists(outlook::Namespace::storeFileOf(profile))) {
        throw UserError("the installation in " + installation.root().string() + " has the profile " + profile +
                        " already");
    }
    makeMessageStore(profile);
}

}  // namespace qm
