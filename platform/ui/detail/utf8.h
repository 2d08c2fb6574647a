#pragma once
// Text boxes count characters, not bytes: the caret and selection are character positions.

#include <string>
#include <string_view>

namespace ui::detail {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace ui::detail
