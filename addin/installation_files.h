#pragma once
// The installation files the add-in reads, rewrites and removes, named by Windows-style paths.

#include <optional>
#include <string>
#include <string_view>

namespace addin {

// A file of the system directory.
std::string systemFile(std::string_view name);
// The whole file; nothing when it cannot be opened.
std::optional<std::string> readText(std::string_view windowsPath);
// Removes the file when there is one.
void removeFile(std::string_view windowsPath);

}  // namespace addin
