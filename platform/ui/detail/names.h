#pragma once
// Control, form and button names compare without regard to ASCII case, as the toolkit's did.

#include <string>
#include <string_view>

namespace ui::detail {

bool sameName(std::string_view a, std::string_view b);

// ASCII lower case; names and button captions are ASCII.
std::string lowerAscii(std::string_view text);

// Whether `needle` occurs in `haystack`, ignoring ASCII case.
bool containsIgnoringCase(std::string_view haystack, std::string_view needle);

// A caption as a person reads it: the access-key "&" removed ("&&" stays one "&").
std::string withoutAccessKey(std::string_view caption);

std::string trimmed(std::string_view text);

}  // namespace ui::detail
