#pragma once
// The texts a mail's history rows are written from. A mail code may come from a mail item's user
// property, so it enters a statement only when it is plain decimal digits; anything else is no
// code at all.

#include "mailtrack/build.h"
#include "platform/dao/dao.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

// The size of the history's text fields; a longer text is cut to it rather than lose its row.
inline constexpr std::size_t TextFieldSize = 255;

// The trimmed code when it holds only the digits 0-9 (at least one), else nothing.
std::optional<std::string> mailCodeDigits(std::string_view code);

// A new row of the record set, filled and saved; when either fails the row is dropped, so the
// record set is ready for the next one, and the error goes on.
void addNewRow(dao::Recordset& rows, const std::function<void(dao::Recordset&)>& fill);

// Every piece of the text split on ";", the piece after the last ";" included.
std::vector<std::string> listPieces(std::string_view list);
// The entries of a list whose entries are each followed by ";": its pieces without the one after
// the last ";", so a list that does not end in ";" loses its last entry.
std::vector<std::string> listEntries(std::string_view list);

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
