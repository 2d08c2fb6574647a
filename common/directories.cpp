/*
 * Thin wrappers over the installation's directories and path mapping.
 */
#include "common/directories.h"

#include "platform/win/installation.h"

namespace common {

namespace {

std::string withBackslash(std::string path) {
    // An empty path becomes a lone backslash; a path already ending in a backslash is left as it
    // is.
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

}  // namespace

std::string systemDirectory() { return withBackslash(win::installation().systemDirectory()); }

std::string windowsDirectory() { return withBackslash(win::installation().windowsDirectory()); }

std::filesystem::path hostPath(std::string_view windowsPath) { return win::installation().resolve(windowsPath); }

}  // namespace common
