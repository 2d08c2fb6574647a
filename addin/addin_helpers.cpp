/*
 * Small text and locale helpers. They replace quotes and bars with spaces in place, read the
 * user's short date and long time formats, and set the active window's caption. They also strip
 * one layer of surrounding quotes and remove every occurrence of a substring, trimming the result.
 */
#include "addin/addin_helpers.h"

#include "platform/runtime/locale.h"
#include "platform/runtime/text.h"
#include "platform/win/window_table.h"

#include <algorithm>

namespace addin {

void quoteFreeText(std::string& text) {
    // For example, "O'Neil|Co" becomes "O Neil Co". The length never changes.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\'' || c == '"' || c == '|'; }, ' ');
}

std::string userDateFormat() { return runtime::currentLocale().shortDate; }

std::string userTimeFormat() { return runtime::currentLocale().longTime; }

void setActiveWindowCaption(std::string_view caption) { win::setActiveWindowCaption(caption); }

namespace {

// A text that begins with the quote loses it and the last quote, which closes it.
std::string unwrap(std::string text, char quote) {
    text = runtime::trim(text);
    if (text.empty() || text.front() != quote) return text;
    text.erase(0, 1);
    // The last quote is removed even when it is not at the end. For example, "'a'b" gives "ab".
    if (const auto closing = text.rfind(quote); closing != std::string::npos) text.erase(closing, 1);
    return runtime::trim(text);
}

}  // namespace

// Single quotes are unwrapped before double ones. For example, "' \"x\" '" gives "\"x\"" and then
// "x".
std::string withoutQuotes(std::string_view text) { return unwrap(unwrap(std::string(text), '\''), '"'); }

std::string removeCharacter(std::string_view text, std::string_view character) {
    // An empty search text would match at every position, so the text is only trimmed.
    if (character.empty()) return runtime::trim(text);
    std::string result;
    std::size_t start = 0;
    // For example, " a-b-c " with "-" gives "abc" after the final trim.
    for (auto found = text.find(character); found != std::string_view::npos; found = text.find(character, start)) {
        result.append(text.substr(start, found - start));
        start = found + character.size();
    }
    result.append(text.substr(start));
    return runtime::trim(result);
}

}  // namespace addin
