#pragma once
// A format pattern split into characters that may mean something and literal text.

#include <string>
#include <string_view>
#include <vector>

namespace runtime::detail {

struct PatternItem {
    bool literal;      // "quoted", 'quoted' or \escaped text
    std::string text;  // one character when not literal
};

std::vector<PatternItem> lexPattern(std::string_view pattern);

// Whether the item is the (ASCII) character c, in either case when ignoreCase.
bool isChar(const PatternItem& item, char c, bool ignoreCase = false);

}  // namespace runtime::detail
