/*
 * Splits configuration text into items separated by commas or line ends, upper-casing each unless
 * asked for them as written, and finds a header's position among them.
 */
#include "common/configuration_items.h"

#include "platform/runtime/text.h"

namespace common {

namespace {

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

std::vector<std::string> readConfigurationItems(std::string_view text, bool asWritten) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at < text.size()) {
        // Blanks before an item, and whole blank lines, are no item.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || isLineEnd(text[at]))) ++at;
        if (at >= text.size()) break;

        std::string item;
        // A quoted item keeps everything up to the next quote, commas and blanks included, without
        // trimming; with no closing quote it runs to the text's end.
        if (text[at] == '"') {
            const std::size_t close = text.find('"', at + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            item = std::string(text.substr(at + 1, end - at - 1));
            at = close == std::string_view::npos ? text.size() : close + 1;
            // Whatever follows the closing quote up to the item's end is not part of it.
            while (at < text.size() && text[at] != ',' && !isLineEnd(text[at])) ++at;
        } else {
            const std::size_t start = at;
            while (at < text.size() && text[at] != ',' && !isLineEnd(text[at])) ++at;
            item = runtime::trim(text.substr(start, at - start));
        }
        // Only one comma is consumed, so ",," yields an empty item, while a comma before a line
        // end yields none. Example: a, "B,c" x reads as "A" and "B,C".
        if (at < text.size() && text[at] == ',') ++at;
        items.push_back(asWritten ? item : runtime::ucase(item));
    }
    return items;
}

int findItem(const std::vector<std::string>& items, std::string_view key) {
    const std::string sought = runtime::trim(key);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The match is case-sensitive, and the first match wins.
        if (runtime::trim(items[i]) == sought) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace common
