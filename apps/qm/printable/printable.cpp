/*
 * Turns text into a form safe to show on a terminal. It walks the text one UTF-8 code point at a
 * time with ICU's U8_NEXT, escapes control characters and ill-formed bytes, and copies every other
 * code point's original bytes unchanged.
 */
#include "apps/qm/printable/printable.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

namespace qm {

namespace {

std::string hexEscape(const char* prefix, unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%0*x", prefix, digits, value);
    return buffer;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // ICU's UTF-8 macros index with int32_t.
    const auto size = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < size;) {
        const std::int32_t start = i;
        UChar32 code = 0;
        // U8_NEXT advances i past the bytes it consumed and sets code negative when they do not
        // form a valid code point. Each such byte is then escaped on its own, so a lone trailing
        // "\xc3" becomes "\x c3" written as "\xc3".
        U8_NEXT(bytes, i, size, code);
        if (code < 0) {
            for (std::int32_t j = start; j < i; ++j) shown += hexEscape("\\x", bytes[j], 2);
        } else if (code == '\t') {
            shown += "\\t";
        } else if (code == '\n') {
            shown += "\\n";
        } else if (code == '\r') {
            shown += "\\r";
        } else if (code < 0x20 || code == 0x7f) {
            shown += hexEscape("\\x", static_cast<unsigned>(code), 2);
        } else if (code >= 0x80 && code <= 0x9f) {
            shown += hexEscape("\\u", static_cast<unsigned>(code), 4);
        } else {
            // The original bytes are appended unchanged, not re-encoded from code.
            shown.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    return shown;
}

}  // namespace qm
