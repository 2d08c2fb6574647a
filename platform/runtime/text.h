#pragma once
// Text functions of the original platform, over UTF-8 and counted in characters (code points),
// with Unicode case rules so that Müller and MÜLLER are the same name.
// Ill-formed UTF-8 is never an error: each ill-formed sequence counts as one character and is
// kept as it was wherever the result holds it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// Blanks are U+0020 and the other Unicode space separators (no-break, ideographic, ...);
// tabs and line breaks are not blanks, as the original Trim left them in place.
std::string trim(std::string_view text);
std::string ltrim(std::string_view text);
std::string rtrim(std::string_view text);

// Full Unicode case mapping, independent of the user's language: "straße" -> "STRASSE".
std::string ucase(std::string_view text);
std::string lcase(std::string_view text);

// Full case folding: the key under which texts that differ only in case are one.
std::string foldCase(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
// Negative, zero or positive, ordering the folded texts by code point.
int compareNoCase(std::string_view a, std::string_view b);

std::size_t length(std::string_view text);
std::string left(std::string_view text, std::size_t count);
std::string right(std::string_view text, std::size_t count);
// From the 1-based character start, to the end or for count characters. Start 0 raises 5.
std::string mid(std::string_view text, std::size_t start, std::optional<std::size_t> count = std::nullopt);

enum class Compare { Binary, Text };  // Text: without regard to case

// The 1-based character position of the first occurrence at or after start, or 0.
// An empty sought text is found at start; start 0 raises 5.
std::size_t instr(std::string_view text, std::string_view sought, std::size_t start = 1,
                  Compare compare = Compare::Binary);
std::size_t instr(std::string_view text, std::string_view sought, Compare compare);

// Every occurrence, left to right without overlaps; an empty sought text changes nothing.
std::string replaceAll(std::string_view text, std::string_view sought, std::string_view replacement);

std::string space(std::size_t count);

}  // namespace runtime
