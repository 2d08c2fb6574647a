#pragma once
// The item list of the configuration file: items end at a comma or a line end, a field in double
// quotes may hold commas and loses its quotes, blanks around an item are dropped, and every item
// is upper-cased as it is read. A header ("[LOCAL DRIVE]") is an item; its value the next one.

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The items of a file's text, first item first. Blank lines give no item. Upper-cased unless asked
// for as written (a server's name, socket folder and database are read so: case counts there).
std::vector<std::string> readConfigurationItems(std::string_view text, bool asWritten = false);

// The index of the first item equal to the key once both are trimmed; -1 when none is.
int findItem(const std::vector<std::string>& items, std::string_view key);

}  // namespace common
