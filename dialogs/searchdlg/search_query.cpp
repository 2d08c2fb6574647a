#include "dialogs/searchdlg/search_query.h"

#include "db/sql_text.h"
#include "platform/runtime/text.h"

#include <utility>

namespace searchdlg {

namespace {

// A field the rewriting bracketed already is that one name.
std::string columnOf(std::string_view field) {
    if (field.size() > 2 && field.front() == '[' && field.back() == ']') return db::sqlName(field.substr(1, field.size() - 2));
    return db::sqlName(field);
}

}  // namespace

std::string rewrittenField(std::string_view field) {
    static const std::pair<std::string_view, std::string_view> columns[] = {
        {"Email", "[E-Mail]"},
        {"ZIPPostalCode", "[ZIP/PostalCode]"},
        {"Email2", "[E-Mail2]"},
        {"Email3", "[E-Mail3]"},
        {"CountryRegion", "[Country/Region]"},
        // Offered as the others are, so rewritten as they are: without it a contact search by
        // this field names no column.
        {"TTYTDDTelephoneNumber", "[TTY/TDDTelephoneNumber]"},
    };
    for (const auto& [offered, column] : columns) {
        if (field == offered) return std::string(column);
    }
    return std::string(field);
}

std::string fieldListQuery(std::string_view typeText) {
    return std::string("Select * from QMField  where ") + (typeText == "Account" ? " Type = 'Account'" : " type = 'Contact'");
}

std::optional<std::string> searchQuery(const SearchRequest& request) {
    const bool accounts = request.typeText == "Account";
    if (!accounts && request.typeText != "Contact") return std::nullopt;
    const std::string column = columnOf(request.field);
    std::string sql =
        accounts ? "Select AccountId, Account, EntryId, BusinessAddress, BusinessTelephoneNumber, "
                   "Business2TelephoneNumber, " + column + " from  QMACCOUNT where Issynchronised = '1'"
                 : "Select ContactId, FirstName,LastName, EntryID, BusinessTelephoneNumber, Business2TelephoneNumber, "
                   "BusinessAddress, " + column + " from  QMCONTACT where Issynchronised = '1'";
    if (request.text != "*") sql += " and " + column + " Like " + db::sqlText(request.text + "*");
    if (!accounts && !runtime::trim(request.accountRestriction).empty()) {
        sql += " and AccountID= " + db::sqlText(request.accountRestriction);
    }
    if (request.sorted) sql += " Order by " + column;
    else sql += accounts ? " order by Account" : " order by FirstName";
    return sql;
}

}  // namespace searchdlg
