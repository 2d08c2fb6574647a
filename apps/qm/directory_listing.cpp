/*
 * Runs a statement against the installation's database, turns each row into trimmed strings and
 * closes the database before printing anything. Field i of each row is read by position as
 * columns[i], so the statement must select them in that order. Output is either a JSON array of
 * objects keyed by the column headers, or a table followed by a count line such as "3 contacts".
 */
#include "apps/qm/directory_listing.h"

#include "apps/qm/counted.h"
#include "apps/qm/installation_database.h"
#include "apps/qm/listing/line_width.h"
#include "apps/qm/listing/text_table.h"
#include "apps/qm/printable/printable.h"

#include "db/password.h"
#include "platform/dao/dao.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "platform/win/installation.h"

#include <nlohmann/json.hpp>

namespace qm {

void printListing(std::ostream& out, const std::string& statement, const std::vector<ListedColumn>& columns,
                  const char* one, const char* many, bool json) {
    auto database = openInstallationDatabase(win::installation(), true);
    std::vector<std::vector<std::string>> rows;
    auto set = database->CreateSnapshot(statement);
    for (; !set->Eof(); set->MoveNext()) {
        std::vector<std::string> row;
        // Only as many fields as there are columns are read, each by its position.
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            row.push_back(runtime::trim(runtime::textOrEmpty(set->Fields()[i].Value())));
        }
        rows.push_back(std::move(row));
    }
    set->Close();
    database->Close();
    if (json) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& row : rows) {
            nlohmann::ordered_json entry;
            // ordered_json keeps the keys in column order.
            for (std::size_t i = 0; i < columns.size(); ++i) entry[columns[i].header] = row[i];
            list.push_back(entry);
        }
        // replace makes invalid UTF-8 come out as a replacement character instead of throwing.
        out << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return;
    }
    if (!rows.empty()) {
        std::vector<TableColumn> table;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Only the second column gives way on a narrow terminal.
            table.push_back({.header = columns[i].header, .align = Align::Left, .widest = 0, .shrinks = i == 1});
        }
        for (auto& row : rows) {
            for (auto& cell : row) cell = printable(cell);
        }
        for (const auto& line : tableLines(table, rows, lineWidth())) out << line << "\n";
    }
    // With no rows only this line is printed, and 0 takes the plural, as in "0 accounts".
    out << counted(rows.size(), one, many) << "\n";
}

}  // namespace qm
