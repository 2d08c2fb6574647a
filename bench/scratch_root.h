#pragma once
// A scratch folder made the installation of this process, with its Windows system folder, for a
// benchmark to lay out its configuration in.

#include "platform/win/installation.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

inline std::filesystem::path makeScratchInstallation(const std::string& name) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / ("qm-" + name + "-bench-XXXXXX")).string();
    const fs::path root = mkdtemp(pattern.data());
    win::setInstallation(win::Installation(root));
    fs::create_directories(win::installation().resolve("C:\\WINDOWS\\SYSTEM"));
    return root;
}

}  // namespace bench
