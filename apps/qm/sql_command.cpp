#include "apps/qm/commands.h"

#include "db/password.h"
#include "platform/dao/dao.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

#include <iostream>
#include <memory>
#include <optional>

namespace qm {

namespace {

struct SqlOptions {
    std::optional<std::string> database;
    std::string statement;
};

// A value on one line: Null is empty; tabs and line breaks inside become blanks.
std::string cell(const runtime::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    std::string text = value.kind() == runtime::VariantKind::String ? value.asString() : runtime::toText(value);
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

bool isSelect(const std::string& statement) {
    const std::string trimmed = runtime::trim(statement);
    return trimmed.size() >= 6 && runtime::equalsNoCase(trimmed.substr(0, 6), "select") &&
           (trimmed.size() == 6 || trimmed[6] == ' ' || trimmed[6] == '\t' || trimmed[6] == '\n' || trimmed[6] == '*');
}

// qm sql [--db FILE] STATEMENT: a select prints a header line of field names and one
// tab-separated line per row; an action statement prints the number of rows it changed.
void runStatement(const SqlOptions& options) {
    if (!options.database)
        throw UserError("there is no installation database yet: name a database file with --db FILE");
    auto database = dao::OpenDatabase(*options.database, false, false, db::connectText(db::defaultPassword()));
    if (isSelect(options.statement)) {
        auto rows = database->CreateSnapshot(options.statement);
        auto& fields = rows->Fields();
        std::string header;
        for (int i = 0; i < fields.Count(); ++i) header += (i ? "\t" : "") + fields[i].Name();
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

const CommandRegistration registration{"sql", [](CLI::App& app, const GlobalOptions&) {
    auto options = std::make_shared<SqlOptions>();
    auto* sql = app.add_subcommand("sql", "Run one statement of the desktop SQL dialect on a database");
    sql->add_option("--db", options->database, "The database file (for now required)");
    sql->add_option("STATEMENT", options->statement, "The statement, e.g. \"Select * from QMCONTROL\"")->required();
    sql->callback([options] { runStatement(*options); });
}};

}  // namespace
}  // namespace qm
