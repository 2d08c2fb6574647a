/*
 * Measures how many terminal columns UTF-8 text takes by decoding one sequence at a time and
 * looking its code point up in two range tables. cutToWidth walks the text the same way to shorten
 * it with an ellipsis. A malformed byte counts as one byte and one column, so both walks always
 * advance.
 */
#include "apps/qm/listing/display_width.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qm {

namespace {

using Range = std::pair<char32_t, char32_t>;

// Inclusive code point ranges counted as two columns; a point in neither table counts one.
constexpr std::array<Range, 15> Wide{{{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
                                      {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
                                      {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
                                      {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
                                      {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}}};
// Ranges counted as zero columns; these are checked before Wide.
constexpr std::array<Range, 7> Combining{{{0x0300, 0x036F},
                                          {0x1AB0, 0x1AFF},
                                          {0x1DC0, 0x1DFF},
                                          {0x200B, 0x200F},
                                          {0x20D0, 0x20FF},
                                          {0xFE00, 0xFE0F},
                                          {0xFE20, 0xFE2F}}};

template <std::size_t N>
bool within(const std::array<Range, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.second; });
}

struct Character {
    std::size_t bytes;
    std::size_t columns;
};

// The character at the byte given; a byte that starts no well-formed sequence is one column.
Character characterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The sequence length comes from the lead byte. For "é" (C3 A9), 0xC3 >> 5 is 6, giving 2
    // bytes; the mask 0x7F >> 2 = 0x1F leaves 0x03, and (0x03 << 6) | (0xA9 & 0x3F) gives 0xE9.
    const std::size_t bytes = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A lone byte, or a sequence running past the end, takes one byte and one column.
    if (bytes == 1 || at + bytes > text.size()) return {1, 1};
    char32_t c = lead & (0x7F >> bytes);
    for (std::size_t i = 1; i < bytes; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next >> 6) != 0x2) return {1, 1};
        c = (c << 6) | (next & 0x3F);
    }
    return {bytes, within(Combining, c) ? 0u : within(Wide, c) ? 2u : 1u};
}

}  // namespace

std::size_t displayWidth(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Character character = characterAt(text, at);
        columns += character.columns;
        at += character.bytes;
    }
    return columns;
}

std::string cutToWidth(std::string_view text, std::size_t width) {
    if (displayWidth(text) <= width) return std::string(text);
    // A width of 0 leaves no room even for the ellipsis.
    if (width == 0) return {};
    std::size_t at = 0;
    std::size_t columns = 0;
    while (at < text.size()) {
        const Character character = characterAt(text, at);
        // One column is kept free for "…": "abcdef" at width 4 keeps "abc" and gives "abc…". A
        // two-column character that would not fit stops the cut early, so the result can be
        // narrower.
        if (columns + character.columns > width - 1) break;
        columns += character.columns;
        at += character.bytes;
    }
    return std::string(text.substr(0, at)) + "…";
}

}  // namespace qm
