#include "apps/qm/commands.h"
#include "apps/qm/installation_setup.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/printable/printable.h"

#include "common/component.h"
#include "common/configuration.h"
#include "common/directories.h"
#include "common/qm_quill.h"
#include "db/password.h"
#include "platform/dao/dao.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace qm {

namespace {

struct SqlOptions {
    std::optional<std::string> database;
    std::string statement;
};

// A value on one line: Null is empty; tabs and line breaks inside are escaped, so the line still
// splits into its fields.
std::string cell(const runtime::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    return printable(value.kind() == runtime::VariantKind::String ? value.asString() : runtime::toText(value));
}

bool isSelect(const std::string& statement) {
    const std::string trimmed = runtime::trim(statement);
    return trimmed.size() >= 6 && runtime::equalsNoCase(trimmed.substr(0, 6), "select") &&
           (trimmed.size() == 6 || trimmed[6] == ' ' || trimmed[6] == '\t' || trimmed[6] == '\n' || trimmed[6] == '*');
}

// The installation's database, found through its configuration file as every component finds it.
std::filesystem::path installationDatabase(const win::Installation& installation) {
    if (!holdsInstallation(installation)) {
        throw UserError("there is no installation in " + installation.root().string() + "; " + InstallRemedy +
                        ", or name a database file with --db FILE");
    }
    const win::ScopedInstallation scope(installation);
    const std::string where = "no installation database under " + installation.root().string() + ": ";
    const std::string remedy = " Run qm install, or name a database file with --db FILE.";
    common::Configuration configuration;
    if (auto failure = common::readConfiguration(
            configuration, common::configurationFileWording(common::Component::MailAddin)))
        throw UserError(where + *failure + remedy);
    const std::string path = common::databasePath(configuration);
    std::filesystem::path file;
    try {
        file = common::hostPath(path);
    } catch (const runtime::RuntimeError&) {
    }
    std::error_code ignored;
    if (file.empty() || !std::filesystem::is_regular_file(file, ignored))
        throw UserError(where + path + common::InvalidPathMessage + remedy);
    return file;
}

// While it lives, Ctrl-C asks the running statement to stop (it fails with 3059, its changes
// undone); a second Ctrl-C ends the program the usual way.
class InterruptOnCtrlC {
public:
    InterruptOnCtrlC() {
        struct sigaction action {};
        action.sa_handler = [](int) { dao::Interrupt(); };
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptOnCtrlC() { sigaction(SIGINT, &previous_, nullptr); }
    InterruptOnCtrlC(const InterruptOnCtrlC&) = delete;
    InterruptOnCtrlC& operator=(const InterruptOnCtrlC&) = delete;

private:
    struct sigaction previous_ {};
};

// qm sql [--db FILE] STATEMENT: a select prints a header line of field names and one
// tab-separated line per row; an action statement prints the number of rows it changed.
void runStatement(const SqlOptions& options, const GlobalOptions& global) {
    const std::filesystem::path file =
        options.database ? std::filesystem::path(*options.database) : installationDatabase(global.installation());
    auto database = dao::OpenDatabase(file, false, false, db::connectText(db::databasePassword()));
    if (!database->Updatable()) std::cerr << "qm: " << file.string() << common::ReadOnlyDatabaseMessage << "\n";
    const InterruptOnCtrlC interruptible;
    if (isSelect(options.statement)) {
        auto rows = database->CreateSnapshot(options.statement);
        auto& fields = rows->Fields();
        std::string header;
        for (int i = 0; i < fields.Count(); ++i) header += (i ? "\t" : "") + printable(fields[i].Name());
        std::cout << header << "\n";
        for (; !rows->Eof(); rows->MoveNext()) {
            std::string line;
            for (int i = 0; i < fields.Count(); ++i) line += (i ? "\t" : "") + cell(fields[i].Value());
            std::cout << line << "\n";
        }
    } else {
        database->Execute(options.statement);
        std::cout << database->RecordsAffected() << "\n";
    }
}

}  // namespace

void defineSqlCommand(CLI::App& command, const GlobalOptions& global) {
    auto options = std::make_shared<SqlOptions>();
    command.add_option("--db", options->database, "A database file (else the installation's database)");
    command.add_option("STATEMENT", options->statement, "The statement, e.g. \"Select * from QMCONTROL\"")->required();
    command.callback([options, &global] { runStatement(*options, global); });
}

}  // namespace qm
