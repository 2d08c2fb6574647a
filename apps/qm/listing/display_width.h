#pragma once
// How many columns of a terminal a text takes: a Chinese, Japanese or Korean character or an
// emoji takes two, a combining accent none, any other character one. Tables line up by this.

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

std::size_t displayWidth(std::string_view text);

// The text in at most the width, its last column "…" when anything was cut.
std::string cutToWidth(std::string_view text, std::size_t width);

}  // namespace qm
