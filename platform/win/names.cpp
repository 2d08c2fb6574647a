/*
 * Decodes both names from UTF-8 with ICU and compares them with default case folding, so names
 * that differ only in letter case, including non-ASCII letters, compare equal.
 */
#include "platform/win/names.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace win {

bool sameName(std::string_view a, std::string_view b) {
    auto ua = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    auto ub = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace win
