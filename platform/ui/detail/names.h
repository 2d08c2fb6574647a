#pragma once
// A caption as a person reads it and types it back: the access-key "&" removed ("&&" stays one "&").

#include <string>
#include <string_view>

namespace ui::detail {

std::string withoutAccessKey(std::string_view caption);

}  // namespace ui::detail
