#pragma once
// Dated log files: drive, a backslash, two letters, today as yymmdd and ".LOG", appended one line
// per entry: the message, " : " and the time now in the user's time format, ending in CR LF.
// Logging never stops the caller: a file that cannot be written (a missing folder) gets nothing.

#include <string>
#include <string_view>

namespace common {

// "D:\CM011231.LOG" for drive "D:", letters "CM" on 31 December 2001 (the clock's date).
std::string datedLogName(std::string_view drive, std::string_view letters);

// Appends one entry to the dated log; the folder is never created.
void writeDatedLog(std::string_view drive, std::string_view letters, std::string_view message);

// Appends one line (text + CR LF) to a file of the installation; errors are passed over.
void appendLine(std::string_view windowsPath, std::string_view line);

}  // namespace common
