/*
 * Implements the runtime's UTF-8 text functions on top of ICU. forEachChar walks the bytes one
 * code point or one ill-formed sequence at a time, and the rest build on it. boundaries turns a
 * text into the byte offset of each character for the counted functions. mapWellFormed hands each
 * valid stretch to an ICU case mapping and copies ill-formed bytes through unchanged. The two
 * finders used by instr compare raw bytes or case-folded characters, and both keep every match on
 * character boundaries. ASCII-only texts skip ICU for case changes and comparison.
 */
#include "platform/runtime/text.h"

#include "platform/runtime/error.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace runtime {

namespace {

// One character found by forEachChar: its byte range [begin, end) in the text and its code point.
struct Char {
    std::size_t begin;
    std::size_t end;
    UChar32 code;  // negative for an ill-formed sequence
};

// Calls visit(Char) for each character; returns early when visit returns false.
template <class Visit>
void forEachChar(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    for (std::int64_t i = 0; i < size;) {
        const std::int64_t begin = i;
        UChar32 code;
        // U8_NEXT advances i past one well-formed character or one ill-formed sequence, and sets
        // code negative in the second case, so the loop always moves forward and never reads past
        // size.
        U8_NEXT(bytes, i, size, code);
        if (!visit(Char{static_cast<std::size_t>(begin), static_cast<std::size_t>(i), code})) return;
    }
}

// Byte offsets where each character begins, then the end of the text.
std::vector<std::size_t> boundaries(std::string_view text) {
    std::vector<std::size_t> starts;
    forEachChar(text, [&](const Char& c) {
        starts.push_back(c.begin);
        return true;
    });
    // The vector holds the character count plus one entry; this final entry lets starts[k + 1] -
    // starts[k] give the byte length of the last character too.
    starts.push_back(text.size());
    return starts;
}

// Only the space-separator category counts as blank, so tabs and line breaks stay, being control
// characters; ill-formed sequences are never blank.
bool isBlank(UChar32 code) { return code >= 0 && u_charType(code) == U_SPACE_SEPARATOR; }

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Maps the well-formed stretches as whole texts (so context such as a final sigma is seen)
// and keeps ill-formed bytes as they are.
template <class Map>
std::string mapWellFormed(std::string_view text, Map map) {
    std::string out;
    std::size_t runStart = 0;
    // Converts the pending valid stretch from runStart up to runEnd and appends its mapping; an
    // empty stretch is skipped.
    auto flush = [&](std::size_t runEnd) {
        if (runEnd > runStart) {
            icu::UnicodeString run = icu::UnicodeString::fromUTF8(text.substr(runStart, runEnd - runStart));
            out += toUtf8(map(run));
        }
    };
    forEachChar(text, [&](const Char& c) {
        // An ill-formed sequence closes the current stretch and is copied byte for byte; the next
        // stretch starts after it.
        if (c.code < 0) {
            flush(c.begin);
            out.append(text.substr(c.begin, c.end - c.begin));
            runStart = c.end;
        }
        return true;
    });
    flush(text.size());
    return out;
}

std::string foldChar(std::string_view text, const Char& c) {
    if (c.code < 0) return std::string(text.substr(c.begin, c.end - c.begin));
    // Folding one character can give several, as ß gives ss.
    icu::UnicodeString one(c.code);
    return toUtf8(one.foldCase(U_FOLD_CASE_DEFAULT));
}

bool isBoundary(const std::vector<std::size_t>& starts, std::size_t offset) {
    return std::binary_search(starts.begin(), starts.end(), offset);
}

std::size_t findBinary(std::string_view text, std::string_view sought, std::size_t fromChar) {
    const std::vector<std::size_t> starts = boundaries(text);
    // fromChar must be below the character count so that starts[fromChar] is a real offset; instr
    // calls here only after checking start against the length.
    for (std::size_t at = text.find(sought, starts[fromChar]); at != std::string_view::npos;
         at = text.find(sought, at + 1)) {
        // Byte matches that begin or end inside a multi-byte or ill-formed sequence are skipped,
        // and the search resumes one byte later.
        if (isBoundary(starts, at) && isBoundary(starts, at + sought.size())) {
            // The index of the matching offset within starts is the 0-based character number, so 1
            // is added.
            return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), at) - starts.begin()) + 1;
        }
    }
    return 0;
}

// Folds character by character, so a match is known to begin and end on whole characters
// of the original text (ß folds to "ss": "ss" is found at the ß, a lone "s" is not).
std::size_t findFolded(std::string_view text, std::string_view sought, std::size_t fromChar) {
    std::string folded;
    std::vector<std::size_t> starts;
    forEachChar(text, [&](const Char& c) {
        // starts records where each original character begins in the folded text, so folded
        // offsets map back to character numbers.
        starts.push_back(folded.size());
        folded += foldChar(text, c);
        return true;
    });
    starts.push_back(folded.size());
    const std::string needle = foldCase(sought);
    // Only the starts of original characters are tried. For Straße, s and character 4, ß sits at
    // folded offset 4 and folds to ss; s matches its first byte, but offset 5 is no character
    // start, so the answer is 0.
    for (std::size_t k = fromChar; k + 1 < starts.size(); ++k) {
        const std::size_t at = starts[k];
        if (folded.compare(at, needle.size(), needle) == 0 && isBoundary(starts, at + needle.size())) return k + 1;
    }
    return 0;
}

}  // namespace

std::string ltrim(std::string_view text) {
    // from stays at the end if every character is blank, which gives an empty text.
    std::size_t from = text.size();
    forEachChar(text, [&](const Char& c) {
        if (isBlank(c.code)) return true;
        from = c.begin;
        return false;
    });
    return std::string(text.substr(from));
}

std::string rtrim(std::string_view text) {
    // to ends up just after the last non-blank character, or stays 0 when all characters are
    // blank.
    std::size_t to = 0;
    forEachChar(text, [&](const Char& c) {
        if (!isBlank(c.code)) to = c.end;
        return true;
    });
    return std::string(text.substr(0, to));
}

std::string trim(std::string_view text) { return rtrim(ltrim(text)); }

namespace {

// ASCII letters change case alone in the root locale: most texts never need the conversion to
// UTF-16 and back.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

std::string mapAscii(std::string_view text, char (*map)(char)) {
    std::string out(text);
    for (char& c : out) c = map(c);
    return out;
}

}  // namespace

// The root locale: the user's language never changes the case of a name (no Turkish dotless i).
std::string ucase(std::string_view text) {
    // ASCII-only text is mapped byte by byte, which gives the same result as the root-locale
    // mapping does for ASCII.
    if (isAscii(text)) return mapAscii(text, asciiUpper);
    return mapWellFormed(text, [](icu::UnicodeString& s) -> auto& { return s.toUpper(icu::Locale::getRoot()); });
}

std::string lcase(std::string_view text) {
    if (isAscii(text)) return mapAscii(text, asciiLower);
    return mapWellFormed(text, [](icu::UnicodeString& s) -> auto& { return s.toLower(icu::Locale::getRoot()); });
}

std::string foldCase(std::string_view text) {
    if (isAscii(text)) return mapAscii(text, asciiLower);
    return mapWellFormed(text, [](icu::UnicodeString& s) -> auto& { return s.foldCase(U_FOLD_CASE_DEFAULT); });
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Identical bytes are equal regardless of case, and two ASCII texts need only a
    // letter-by-letter lowercase match; everything else is compared by full folding.
    if (a == b) return true;
    if (isAscii(a) && isAscii(b)) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
    }
    return foldCase(a) == foldCase(b);
}

int compareNoCase(std::string_view a, std::string_view b) {
    // UTF-8 byte order is code point order.
    const int order = foldCase(a).compare(foldCase(b));
    // Reduces the raw compare result to exactly -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    forEachChar(text, [&](const Char&) {
        ++count;
        return true;
    });
    return count;
}

std::string left(std::string_view text, std::size_t count) { return mid(text, 1, count); }

std::string right(std::string_view text, std::size_t count) {
    const std::size_t total = length(text);
    // For 11 characters and a count of 4, mid starts at character 8, which gives the last four.
    return count >= total ? std::string(text) : mid(text, total - count + 1);
}

std::string mid(std::string_view text, std::size_t start, std::optional<std::size_t> count) {
    if (start == 0) raise(err::InvalidCall);
    const std::vector<std::size_t> starts = boundaries(text);
    // chars is the character count, because boundaries adds one end offset.
    const std::size_t chars = starts.size() - 1;
    if (start > chars) return {};
    const std::size_t first = start - 1;
    // The count is clamped to the characters left after first, so last never passes the end
    // offset; with no count, mid runs to the end.
    const std::size_t last = count ? first + std::min(*count, chars - first) : chars;
    return std::string(text.substr(starts[first], starts[last] - starts[first]));
}

std::size_t instr(std::string_view text, std::string_view sought, std::size_t start, Compare compare) {
    if (start == 0) raise(err::InvalidCall);
    // An empty text finds nothing, even when the sought text is empty; a start past the last
    // character also gives 0.
    if (text.empty() || start > length(text)) return 0;
    if (sought.empty()) return start;
    // At this point start lies within the text, which the finders need so that starts[start - 1]
    // is a real offset.
    return compare == Compare::Text ? findFolded(text, sought, start - 1) : findBinary(text, sought, start - 1);
}

std::size_t instr(std::string_view text, std::string_view sought, Compare compare) {
    return instr(text, sought, 1, compare);
}

std::string replaceAll(std::string_view text, std::string_view sought, std::string_view replacement) {
    if (sought.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    // Resuming after the end of each match keeps occurrences from overlapping.
    for (std::size_t at; (at = text.find(sought, from)) != std::string_view::npos; from = at + sought.size()) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
    }
    out.append(text.substr(from));
    return out;
}

std::string space(std::size_t count) { return std::string(count, ' '); }

}  // namespace runtime
