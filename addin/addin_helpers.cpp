#include "addin/addin_helpers.h"

#include "platform/runtime/locale.h"
#include "platform/runtime/text.h"
#include "platform/win/window_table.h"

#include <algorithm>

namespace addin {

void quoteFreeText(std::string& text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\'' || c == '"' || c == '|'; }, ' ');
}

std::string userDateFormat() { return runtime::currentLocale().shortDate; }

std::string userTimeFormat() { return runtime::currentLocale().longTime; }

void setActiveWindowCaption(std::string_view caption) { win::setActiveWindowCaption(caption); }

std::string removeCharacter(std::string_view text, std::string_view character) {
    if (character.empty()) return runtime::trim(text);
    std::string result;
    std::size_t start = 0;
    for (auto found = text.find(character); found != std::string_view::npos; found = text.find(character, start)) {
        result.append(text.substr(start, found - start));
        start = found + character.size();
    }
    result.append(text.substr(start));
    return runtime::trim(result);
}

}  // namespace addin
