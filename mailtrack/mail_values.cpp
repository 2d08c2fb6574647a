/*
 * Helpers the history writers share: a digits-only check for mail codes, adding one record set row
 * that is cancelled when filling or saving fails, and splitting ';'-separated lists into pieces or
 * entries.
 */
#include "mailtrack/mail_values.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

#include <algorithm>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

std::optional<std::string> mailCodeDigits(std::string_view code) {
    std::string trimmed = runtime::trim(code);
    if (trimmed.empty() || !std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return trimmed;
}

void addNewRow(dao::Recordset& rows, const std::function<void(dao::Recordset&)>& fill) {
    rows.AddNew();
    try {
        fill(rows);
        rows.Update();
    } catch (const runtime::RuntimeError&) {
        // Errors from CancelUpdate itself are swallowed, so the error rethrown is always the one
        // from filling or saving the row.
        runtime::skipErrors([&] { rows.CancelUpdate(); });
        throw;
    }
}

std::vector<std::string> listPieces(std::string_view list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end = list.find(';'); end != std::string_view::npos; end = list.find(';', start)) {
        pieces.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    pieces.emplace_back(list.substr(start));
    return pieces;
}

std::vector<std::string> listEntries(std::string_view list) {
    auto entries = listPieces(list);
    // listPieces returns at least one piece, so pop_back is safe even for an empty list: "a;b;"
    // gives a and b, "a;b" gives only a, and "" gives nothing.
    entries.pop_back();
    return entries;
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
