#include "apps/qm/commands.h"
#include "apps/qm/counted.h"
#include "apps/qm/installation_database.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/sql_script.h"

#include "common/qm_quill.h"
#include "db/password.h"
#include "platform/dao/dao.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/ui/progress_bar.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

namespace qm {

namespace {

using Json = nlohmann::ordered_json;

struct SqlOptions {
    std::optional<std::string> database;
    std::optional<std::string> statement;
    std::optional<std::string> file;
    bool json = false;
};

// A value on one line: Null is empty; tabs and line breaks inside are escaped, so the line still
// splits into its fields.
std::string cell(const runtime::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    return printable(value.kind() == runtime::VariantKind::String ? value.asString() : runtime::toText(value));
}

// A date as ISO 8601 local date and time to the second, whatever the user's locale. A serial no
// calendar holds stays the number it is.
Json isoDate(runtime::DateValue date) {
    if (!runtime::isValidDateSerial(date.serial)) return date.serial;
    const runtime::DateParts p = runtime::dateParts(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

Json jsonValue(const runtime::Variant& value) {
    using runtime::VariantKind;
    switch (value.kind()) {
        case VariantKind::Empty:
        case VariantKind::Null:
        case VariantKind::Object: return nullptr;
        case VariantKind::Boolean: return value.asBoolean();
        case VariantKind::Long: return value.asLong();
        case VariantKind::Double: return value.asDouble();
        case VariantKind::Date: return isoDate(value.asDate());
        case VariantKind::String: return value.asString();
    }
    return nullptr;
}

// Text that is no UTF-8 is written with replacement characters rather than refused.
std::string dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool isSelect(const std::string& statement) {
    const std::string trimmed = runtime::trim(statement);
    return trimmed.size() >= 6 && runtime::equalsNoCase(trimmed.substr(0, 6), "select") &&
           (trimmed.size() == 6 || trimmed[6] == ' ' || trimmed[6] == '\t' || trimmed[6] == '\n' || trimmed[6] == '*');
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

// A header line of field names and one tab-separated line per row, or one JSON array of objects.
void printRows(dao::Recordset& rows, bool json) {
    auto& fields = rows.Fields();
    if (json) {
        // An object keeps one value per name; a second field of the same name would hide the first.
        std::set<std::string> names;
        for (auto& field : fields) {
            if (!names.insert(field.Name()).second)
                throw UserError("two fields are named " + field.Name() + "; give one another name with As");
        }
        bool any = false;
        std::cout << "[";
        for (; !rows.Eof(); rows.MoveNext()) {
            Json row = Json::object();
            for (auto& field : fields) row[field.Name()] = jsonValue(field.Value());
            std::cout << (any ? ",\n" : "\n") << dumped(row);
            any = true;
        }
        std::cout << (any ? "\n]\n" : "]\n");
        return;
    }
    std::string header;
    for (int i = 0; i < fields.Count(); ++i) header += (i ? "\t" : "") + printable(fields[i].Name());
    std::cout << header << "\n";
    for (; !rows.Eof(); rows.MoveNext()) {
        std::string line;
        for (int i = 0; i < fields.Count(); ++i) line += (i ? "\t" : "") + cell(fields[i].Value());
        std::cout << line << "\n";
    }
}

std::vector<ScriptLine> readScriptFile(const std::string& name) {
    if (name == "-") return readScript(std::cin);
    std::error_code ignored;
    if (std::filesystem::is_directory(name, ignored)) throw UserError("cannot read " + name + ": it is a folder");
    std::ifstream in(name);
    if (!in) throw UserError("cannot read " + name + ": " + std::strerror(errno));
    auto lines = readScript(in);
    if (in.bad()) throw UserError("cannot read " + name + ": " + std::strerror(errno));
    return lines;
}

// qm sql -f FILE: the statements of the file in one transaction, then one line of what they did.
void runFile(dao::Database& database, const std::string& name, bool json) {
    const std::vector<ScriptLine> lines = readScriptFile(name);
    const InterruptOnCtrlC interruptible;
    const ScriptResult result = runScript(database, lines, [](std::size_t done, std::size_t total) {
        ui::standardProgressBar().count("Running statements", done, total);
    });
    ui::standardProgressBar().end();
    if (json) {
        std::cout << dumped(Json{{"statements", result.statements}, {"rowsAffected", result.rowsAffected}}) << "\n";
        return;
    }
    std::cout << counted(result.statements, "statement ran", "statements ran") << ", "
              << counted(static_cast<std::size_t>(result.rowsAffected), "row affected", "rows affected") << "\n";
}

// qm sql STATEMENT: a select prints its rows; an action statement the number of rows it changed.
void runStatement(dao::Database& database, const std::string& statement, bool json) {
    const InterruptOnCtrlC interruptible;
    if (isSelect(statement)) {
        printRows(*database.CreateSnapshot(statement), json);
        return;
    }
    database.Execute(statement);
    if (json)
        std::cout << dumped(Json{{"rowsAffected", database.RecordsAffected()}}) << "\n";
    else
        std::cout << database.RecordsAffected() << "\n";
}

void runSql(const SqlOptions& options, const GlobalOptions& global) {
    if (!options.statement && !options.file) throw CLI::RequiredError("STATEMENT or -f FILE");
    const common::DatabaseLocation location = chosenDatabase(options.database, global.installation());
    auto database = openDatabase(location, false);
    if (!database->Updatable()) std::cerr << "qm: " << location.shown << common::ReadOnlyDatabaseMessage << "\n";
    if (options.file)
        runFile(*database, *options.file, options.json);
    else
        runStatement(*database, *options.statement, options.json);
}

}  // namespace

void defineSqlCommand(CLI::App& command, const GlobalOptions& global) {
    auto options = std::make_shared<SqlOptions>();
    command.add_option("--db", options->database, "A database file (else the installation's database)");
    command.add_flag("--json", options->json,
                     "A select's rows as one JSON array of objects (dates as 2026-12-13T10:15:00), an action's "
                     "{\"rowsAffected\": N}");
    auto* file = command.add_option("-f,--file", options->file,
                                    "Run the file's statements, one a line, as one transaction (- reads standard "
                                    "input); the first failure undoes them all");
    command.add_option("STATEMENT", options->statement, "The statement, e.g. \"Select * from QMCONTROL\"")
        ->excludes(file);
    command.callback([options, &global] { runSql(*options, global); });
}

}  // namespace qm
