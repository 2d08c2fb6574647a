#pragma once
// Where the foundation finds things: the system and Windows directories as the platform reports
// them with a backslash at the end, and the host file behind a Windows-style path of the
// installation (drives, the Windows directory), which never leaves the installation root.

#include <filesystem>
#include <string>
#include <string_view>

namespace common {

// "C:\WINDOWS\SYSTEM\".
std::string systemDirectory();
// "C:\WINDOWS\".
std::string windowsDirectory();

// The host path of "D:\Data\Quillmark.MDB" in the process's installation. A name the file system
// cannot hold raises 52.
std::filesystem::path hostPath(std::string_view windowsPath);

}  // namespace common
