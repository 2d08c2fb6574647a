/*
 * Parses vCard text into cards and a list of problems. read first numbers the physical lines from
 * 1 and joins folded lines and quoted-printable soft breaks into logical lines. It then walks
 * those lines as a small state machine: BEGIN opens a card, and END closes it through finish,
 * which checks the version and that the card has at least one identifying property. Each property
 * line goes through parseLine, which splits off the name and parameters, decodes the value and
 * converts it to UTF-8. The first line that fails marks the whole card broken, and the card's
 * remaining lines are ignored. Escapes stay in the stored values; Card::text and Card::components
 * resolve them on demand, following the card's version.
 */
#include "platform/outlook/import/vcard_reader.h"

#include "platform/runtime/text.h"

#include <glib.h>

#include <algorithm>
#include <optional>

namespace outlook::vcard {

namespace {

// g_ascii_toupper changes only ASCII letters, so UTF-8 bytes pass through untouched and the result
// never depends on the locale.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(g_ascii_toupper(c));
    return result;
}

struct PhysicalLine {
    std::string text;
    std::size_t number;
};

// Lines are split at LF, and one trailing CR is dropped from each. A last line without LF is kept,
// while text ending in LF adds no empty line. Empty lines keep their numbers, so reported line
// numbers match the file.
std::vector<PhysicalLine> physicalLines(std::string_view text) {
    std::vector<PhysicalLine> lines;
    std::size_t start = 0, number = 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back({std::move(line), number++});
        start = end + 1;
    }
    return lines;
}

// The part before the first colon that is not inside a quoted parameter value.
std::optional<std::size_t> colonOf(std::string_view line) {
    // Each '"' toggles quoting, so in X-A;P="a:b":v the colon found is the one before v. With an
    // unbalanced quote no colon is found, and the line is reported as having none.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) return i;
    }
    return std::nullopt;
}

// Only the part before the colon is searched, and as a substring, so both
// ENCODING=QUOTED-PRINTABLE and a bare 2.1 QUOTED-PRINTABLE count, while the same word inside the
// value does not.
bool isQuotedPrintable(std::string_view line) {
    const auto colon = colonOf(line);
    return colon && upper(line.substr(0, *colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

// Folded lines (a leading blank or tab) and quoted-printable soft breaks (a trailing "=") joined.
std::vector<PhysicalLine> logicalLines(std::string_view text) {
    std::vector<PhysicalLine> logical;
    for (auto& line : physicalLines(text)) {
        // Exactly one leading blank or tab is removed. The joined line keeps the number of its
        // first physical line, which is the number used in reports.
        if (!logical.empty() && !line.text.empty() && (line.text[0] == ' ' || line.text[0] == '\t')) {
            logical.back().text += line.text.substr(1);
            continue;
        }
        // The '=' is removed and the next physical line is appended whole. This repeats for as
        // long as the joined text still ends in '='.
        if (!logical.empty() && logical.back().text.ends_with('=') && isQuotedPrintable(logical.back().text)) {
            logical.back().text.pop_back();
            logical.back().text += line.text;
            continue;
        }
        logical.push_back(std::move(line));
    }
    return logical;
}

// An '=' followed by two hex digits becomes one byte, so "=3D" gives "=". Any other '=' is copied
// as it is.
std::string decodeQuotedPrintable(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) && g_ascii_isxdigit(text[i + 2])) {
            bytes += static_cast<char>(g_ascii_xdigit_value(text[i + 1]) * 16 + g_ascii_xdigit_value(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

std::string decodeBase64(std::string_view text) {
    // The copy supplies the NUL terminator that g_base64_decode needs. Exactly length bytes are
    // taken before the buffer is freed.
    const std::string copy(text);
    gsize length = 0;
    guchar* data = g_base64_decode(copy.c_str(), &length);
    std::string bytes(reinterpret_cast<const char*>(data), length);
    g_free(data);
    return bytes;
}

// To UTF-8 from the declared character set; undeclared text that is no UTF-8 is read as the
// Windows Western set the older programs wrote.
std::optional<std::string> toUtf8(const std::string& bytes, const std::string& charset) {
    // The four cases are: undeclared or UTF-8 text that is valid is returned as it is; such text
    // that is invalid is converted from WINDOWS-1252; any other declared set is converted from
    // that set. A conversion that g_convert refuses returns nothing, and parseLine then reports
    // the line.
    const bool valid = g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
    if ((charset.empty() || upper(charset) == "UTF-8") && valid) return bytes;
    const std::string from = charset.empty() || upper(charset) == "UTF-8" ? "WINDOWS-1252" : charset;
    gsize written = 0;
    gchar* converted = g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", from.c_str(), nullptr,
                                 &written, nullptr);
    if (!converted) return std::nullopt;
    std::string result(converted, written);
    g_free(converted);
    return result;
}

// There is always at least one part, and empty pieces are kept: "a;;b" gives "a", "", "b", and ""
// gives one empty string. This is why head[0] below always exists.
std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string unquote(std::string_view text) {
    // Only a pair of quotes at both ends is removed; a lone quote stays.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

struct ParsedLine {
    Property property;
    std::string encoding;
    std::string charset;
};

// Fails, with reason filled in, in three cases: no unquoted colon, an empty name, or a value that
// cannot be converted to UTF-8.
std::optional<ParsedLine> parseLine(const PhysicalLine& line, std::string& reason) {
    const auto colon = colonOf(line.text);
    if (!colon) {
        reason = "a line without \":\"";
        return std::nullopt;
    }
    ParsedLine parsed;
    parsed.property.line = line.number;
    const auto head = splitList(std::string_view(line.text).substr(0, *colon), ';');
    std::string name = upper(runtime::trim(head[0]));
    // A group prefix is dropped at the last dot, so "item1.TEL" becomes "TEL".
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    if (name.empty()) {
        reason = "a property without a name";
        return std::nullopt;
    }
    parsed.property.name = name;
    for (std::size_t i = 1; i < head.size(); ++i) {
        const std::string& parameter = head[i];
        const auto equals = parameter.find('=');
        // For a bare parameter, find gives npos and the key is the whole parameter.
        const std::string key = upper(runtime::trim(parameter.substr(0, equals)));
        const std::string value = equals == std::string::npos ? "" : unquote(runtime::trim(parameter.substr(equals + 1)));
        if (equals == std::string::npos) {
            // vCard 2.1 names a type or an encoding alone: "TEL;WORK;FAX", ";QUOTED-PRINTABLE".
            if (key == "QUOTED-PRINTABLE" || key == "BASE64") parsed.encoding = key;
            else parsed.property.types.push_back(key);
        } else if (key == "TYPE") {
            // Types accumulate across repeated parameters: TYPE=work,voice;TYPE=pref gives WORK,
            // VOICE and PREF.
            for (const auto& type : splitList(value, ',')) parsed.property.types.push_back(upper(runtime::trim(type)));
        } else if (key == "ENCODING") {
            parsed.encoding = upper(value);
        } else if (key == "CHARSET") {
            // The charset keeps its case; toUtf8 compares it in upper case and hands it to
            // g_convert as it is.
            parsed.charset = value;
        } else if (key == "PREF") {
            // PREF=n marks the property preferred whatever n is; the rank itself is not kept.
            parsed.property.preferred = true;
        }
    }
    if (std::find(parsed.property.types.begin(), parsed.property.types.end(), "PREF") != parsed.property.types.end()) {
        parsed.property.preferred = true;
    }
    std::string bytes = line.text.substr(*colon + 1);
    // Any other encoding leaves the bytes undecoded.
    if (parsed.encoding == "QUOTED-PRINTABLE") bytes = decodeQuotedPrintable(bytes);
    else if (parsed.encoding == "BASE64" || parsed.encoding == "B") bytes = decodeBase64(bytes);
    const auto text = toUtf8(bytes, parsed.charset);
    if (!text) {
        reason = "a value not in its character set " + parsed.charset;
        return std::nullopt;
    }
    parsed.property.value = *text;
    return parsed;
}

// Compared exactly; the VERSION value has already been trimmed in read.
bool isSupportedVersion(std::string_view version) { return version == "2.1" || version == "3.0" || version == "4.0"; }

}  // namespace

bool Property::hasType(std::string_view type) const {
    // The argument is upper-cased and stored types are upper case, so "work" matches WORK.
    return std::find(types.begin(), types.end(), upper(type)) != types.end();
}

const Property* Card::first(std::string_view name) const {
    for (const auto& property : properties) {
        // Names are stored in upper case, so callers must pass upper-case names such as "TEL".
        if (property.name == name) return &property;
    }
    return nullptr;
}

std::vector<const Property*> Card::all(std::string_view name) const {
    std::vector<const Property*> found;
    for (const auto& property : properties) {
        if (property.name == name) found.push_back(&property);
    }
    return found;
}

// For 3.0 and 4.0, "a\,b\nc" gives "a,b\r\nc". Any other escape, and a lone trailing backslash,
// are kept literally.
std::string Card::text(const Property& property) const {
    // vCard 2.1 has no backslash escapes but "\;"; a path such as C:\new stays as it is.
    const bool v21 = version == "2.1";
    std::string result;
    const std::string& value = property.value;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        const char next = value[i + 1];
        if (next == ';' || (!v21 && (next == ',' || next == '\\'))) {
            result += next;
            ++i;
        } else if (!v21 && (next == 'n' || next == 'N')) {
            result += "\r\n";
            ++i;
        } else {
            result += value[i];
        }
    }
    return result;
}

// During the split, escaped pairs are copied intact so that "\;" does not split. Each piece then
// goes through text once. For example, ";;1 Main\; Rear;Town" gives "", "", "1 Main; Rear",
// "Town".
std::vector<std::string> Card::components(const Property& property) const {
    std::vector<std::string> parts;
    std::string current;
    const std::string& value = property.value;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            current += value.substr(i, 2);
            ++i;
        } else if (value[i] == ';') {
            parts.push_back(std::move(current));
            current.clear();
        } else {
            current += value[i];
        }
    }
    parts.push_back(std::move(current));
    for (auto& part : parts) {
        // The property is copied only to carry the piece's value into text; the card's version
        // decides which escapes apply.
        Property piece = property;
        piece.value = part;
        part = runtime::trim(text(piece));
    }
    return parts;
}

ReadResult read(std::string_view text) {
    ReadResult result;
    std::optional<Card> card;
    // Cards are numbered from 1 in order of BEGIN. Stray text is charged to number + 1, the card
    // that would come next.
    std::size_t number = 0;
    std::size_t nested = 0;  // an AGENT's card inside a card is passed over
    std::optional<std::string> broken;
    // The checks run in order: an earlier break, then the version, then at least one of FN, N, ORG
    // or EMAIL. A rejected card is reported at its BEGIN line. The state is reset either way, so
    // the next BEGIN starts clean.
    auto finish = [&] {
        if (!card) return;
        if (!broken && !isSupportedVersion(card->version)) broken = "an unsupported version " + card->version;
        if (!broken && !card->first("FN") && !card->first("N") && !card->first("ORG") && !card->first("EMAIL")) {
            broken = "no name, company or e-mail address";
        }
        if (broken) result.problems.push_back({number, card->line, *broken});
        else result.cards.push_back(std::move(*card));
        card.reset();
        broken.reset();
    };
    for (const auto& line : logicalLines(text)) {
        const std::string trimmed = runtime::trim(line.text);
        if (trimmed.empty()) continue;
        const std::string head = upper(trimmed);
        if (head == "BEGIN:VCARD") {
            // A BEGIN that directly follows an AGENT with an empty value starts an embedded card.
            // nested counts its depth, so its lines and its END are ignored.
            if (card && !card->properties.empty() && card->properties.back().name == "AGENT" &&
                runtime::trim(card->properties.back().value).empty()) {
                ++nested;
                continue;
            }
            // A card still open when a new BEGIN arrives is reported without a closing END, and
            // the new card starts.
            if (card) {
                broken = "no END:VCARD before the next card";
                finish();
            }
            card.emplace();
            card->line = line.number;
            // Until a VERSION line is seen, the card is read as 3.0, including its escape rules.
            card->version = "3.0";
            ++number;
            continue;
        }
        if (head == "END:VCARD") {
            if (nested > 0) {
                --nested;
                continue;
            }
            if (!card) {
                result.problems.push_back({number, line.number, "END:VCARD without BEGIN:VCARD"});
                continue;
            }
            finish();
            continue;
        }
        if (!card) {
            result.problems.push_back({number + 1, line.number, "text outside a card"});
            continue;
        }
        // Only the first failure of a card is kept as its reason; later lines of a broken card are
        // not parsed.
        if (nested > 0 || broken) continue;
        std::string reason;
        auto parsed = parseLine(line, reason);
        if (!parsed) {
            broken = reason + " at line " + std::to_string(line.number);
            continue;
        }
        // VERSION is kept out of properties, so first("VERSION") never finds it.
        if (parsed->property.name == "VERSION") card->version = runtime::trim(parsed->property.value);
        else card->properties.push_back(std::move(parsed->property));
    }
    // A card left open at the end of the text is reported; its properties are lost.
    if (card) {
        broken = "no END:VCARD at the end of the file";
        finish();
    }
    return result;
}

}  // namespace outlook::vcard
