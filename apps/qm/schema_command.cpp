/*
 * Implements `qm schema`: opens the database given by --db, or else the installation's, takes
 * every table or only the one named by TABLE, and prints its fields as an aligned text table or as
 * JSON. Types are shown by the names the table designer uses, and a size is shown only for text
 * fields. The open database owns the table definitions, so the pointers gathered in runSchema are
 * used only while it is open.
 */
#include "apps/qm/suggestion/suggestion.h"
#include "apps/qm/commands.h"
#include "apps/qm/installation_database.h"
#include "apps/qm/printable/printable.h"

#include "db/password.h"
#include "platform/dao/dao.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

namespace {

using Json = nlohmann::ordered_json;

struct SchemaOptions {
    std::optional<std::string> database;
    std::optional<std::string> table;
    bool json = false;
};

// A field type as the desktop engine's table designer names it.
std::string typeName(int type) {
    switch (type) {
        case dao::dbBoolean: return "Yes/No";
        case dao::dbByte: return "Byte";
        case dao::dbInteger: return "Integer";
        case dao::dbLong: return "Long";
        case dao::dbCurrency: return "Currency";
        case dao::dbSingle: return "Single";
        case dao::dbDouble: return "Double";
        case dao::dbDate: return "Date/Time";
        case dao::dbText: return "Text";
        case dao::dbMemo: return "Memo";
        // Any other code still prints, as its number, e.g. "Type 15".
        default: return "Type " + std::to_string(type);
    }
}

// Only text has a size a statement must keep within.
std::optional<int> sizeOf(const dao::FieldDef& field) {
    if (field.type == dao::dbText) return field.size;
    return std::nullopt;
}

Json tableJson(const dao::TableDef& table) {
    Json fields = Json::array();
    for (const auto& field : table.Fields()) {
        const auto size = sizeOf(field);
        fields.push_back(Json{{"name", field.name},
                              {"type", typeName(field.type)},
                              {"size", size ? Json(*size) : Json(nullptr)}});
    }
    return Json{{"name", table.Name()}, {"fields", fields}};
}

// One line per field under a header, the columns aligned.
void printTables(const std::vector<const dao::TableDef*>& tables) {
    std::vector<std::vector<std::string>> rows{{"TABLE", "FIELD", "TYPE", "SIZE"}};
    for (const auto* table : tables) {
        for (const auto& field : table->Fields()) {
            const auto size = sizeOf(field);
            rows.push_back({printable(table->Name()), printable(field.name), typeName(field.type),
                            size ? std::to_string(*size) : std::string()});
        }
    }
    // The widths include the header row, so a column is never narrower than its heading.
    std::vector<std::size_t> widths(4, 0);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // Every column but the last is padded to its widest cell plus two spaces; e.g. with a
            // longest table name of 8, the heading "TABLE" (5) gets 8 - 5 + 2 = 5 spaces after it.
            if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::cout << line << "\n";
    }
}

const dao::TableDef& namedTable(dao::TableDefs& defs, const std::string& name, const std::string& database) {
    std::vector<std::string> names;
    for (int i = 0; i < defs.Count(); ++i) {
        // Case is ignored and the first match wins; names are gathered only up to that point, but
        // on a miss they hold every table for the suggestion.
        if (runtime::equalsNoCase(defs.Item(i).Name(), name)) return defs.Item(i);
        names.push_back(defs.Item(i).Name());
    }
    std::string message = "no table " + name + " in " + database;
    if (auto close = closestName(name, names)) message += "; did you mean " + *close + "?";
    throw UserError(message);
}

void runSchema(const SchemaOptions& options, const GlobalOptions& global) {
    const common::DatabaseLocation location = chosenDatabase(options.database, global.installation());
    auto database = openDatabase(location, false);
    dao::TableDefs& defs = database->TableDefs();
    std::vector<const dao::TableDef*> tables;
    if (options.table) {
        tables.push_back(&namedTable(defs, *options.table, location.shown));
    } else {
        for (int i = 0; i < defs.Count(); ++i) tables.push_back(&defs.Item(i));
    }
    if (!options.json) return printTables(tables);
    if (options.table) {
        // With TABLE the output is that table's object alone, not a one-element array; bytes that
        // are not UTF-8 become replacement characters instead of making dump throw.
        std::cout << tableJson(*tables.front()).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return;
    }
    Json all = Json::array();
    for (const auto* table : tables) all.push_back(tableJson(*table));
    std::cout << all.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace

void defineSchemaCommand(CLI::App& command, const GlobalOptions& global) {
    // The options live in a shared pointer that the callback holds, so the parsed values outlive
    // this function; global is taken by reference and must outlive the command.
    auto options = std::make_shared<SchemaOptions>();
    command.add_option("--db", options->database, "A database file (else the installation's database)");
    command.add_flag("--json", options->json,
                     "A JSON array of tables, each {\"name\", \"fields\": [{\"name\", \"type\", \"size\"}]}; with "
                     "TABLE that table's object");
    command.add_option("TABLE", options->table, "Only this table (its name in any case)");
    command.callback([options, &global] { runSchema(*options, global); });
}

}  // namespace qm
