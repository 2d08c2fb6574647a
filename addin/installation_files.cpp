/*
 * Reads and removes files named by Windows-style paths, turning them into host paths through
 * common::hostPath first.
 */
#include "addin/installation_files.h"

#include "common/directories.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace addin {

std::string systemFile(std::string_view name) { return common::systemDirectory() + std::string(name); }

std::optional<std::string> readText(std::string_view windowsPath) {
    // Binary mode returns the bytes unchanged, with no newline translation.
    std::ifstream in(common::hostPath(windowsPath), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void removeFile(std::string_view windowsPath) {
    std::error_code ignored;
    // A missing file or a failed removal is ignored rather than raised.
    std::filesystem::remove(common::hostPath(windowsPath), ignored);
}

}  // namespace addin
