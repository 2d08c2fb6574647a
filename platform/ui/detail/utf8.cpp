/*
 * Converts between UTF-8 bytes and code points so text boxes can count positions in characters.
 * Decoding reads the sequence length from the lead byte; encoding picks one to four bytes by the
 * size of the code point.
 */
#include "platform/ui/detail/utf8.h"

namespace ui::detail {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow; a byte below 0xC0 stands alone.
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        // Keeps only the lead byte's payload bits: for lead 0xC3, 0x3F >> 1 is 0x1F, giving 3, and
        // continuation 0xA9 then gives (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        std::size_t next = i + 1;
        // Stops at the end of the text, so a cut-short sequence yields the bits read so far.
        for (int k = 0; k < extra && next < text.size(); ++k, ++next) {
            code = (code << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
        }
        out += code;
        i = next;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace ui::detail
