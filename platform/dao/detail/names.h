#pragma once
// Names of tables and fields compared without regard to case: a quick path for plain ASCII
// names (nearly all), Unicode case folding for the rest.

#include "platform/dao/detail/schema.h"

#include <string>
#include <string_view>

namespace dao::detail {

bool sameName(std::string_view a, std::string_view b);
// The key under which a name is found whatever its case.
std::string nameKey(std::string_view name);
// A table or field name as the engine reads it whatever characters it holds.
std::string quotedName(Engine engine, std::string_view name);

}  // namespace dao::detail
