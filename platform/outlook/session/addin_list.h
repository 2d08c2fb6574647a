#pragma once
// The add-ins an installation names for its mail client: the class identifiers in the text file
// C:\WINDOWS\SYSTEM\OutlookAddIns.txt, one a line, in the order they load. Blank lines and lines
// starting with ';' are passed over. The installer writes the file; without it no add-in loads.

#include <string>
#include <string_view>
#include <vector>

namespace outlook {

inline constexpr std::string_view AddInListFile = "C:\\WINDOWS\\SYSTEM\\OutlookAddIns.txt";

std::vector<std::string> registeredAddIns();
// Adds the class identifier at the end unless it is there already (any case). One that is empty
// or holds a line break or ';' at its start cannot be a line of the list and raises 5.
void registerAddIn(std::string_view classId);
void unregisterAddIn(std::string_view classId);

}  // namespace outlook
