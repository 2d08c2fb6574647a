#pragma once
// The headers of the configuration file (Quillmark.INI). Each is an item of its own; its value
// is the next item.

#include <string_view>

namespace common::key {

inline constexpr std::string_view LocalDrive = "[LOCAL DRIVE]";
// The data drive: the database, templates, documents and logs live there.
inline constexpr std::string_view DataDrive = "[BRANVEL DRIVE]";
inline constexpr std::string_view WinwordFolder = "[WINWORD DRIVE]";
// 0 the desktop database file, 1 an Oracle server, 2 an SQL Server database.
inline constexpr std::string_view DatabaseKind = "[DATABASE]";
inline constexpr std::string_view ServerPath = "[SERVER PATH]";
inline constexpr std::string_view SqlServerName = "[SQLSERVER NAME]";
inline constexpr std::string_view ServerDatabase = "[SERVER DATABASE]";
// Always last: the first start writes the profile's user after it.
inline constexpr std::string_view RegisteredUsers = "[REGISTERED USERS]";

}  // namespace common::key
