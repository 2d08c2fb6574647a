#pragma once
// A fresh, empty installation root in a temporary folder, made the process's installation for
// the life of the object and removed afterwards. Tests never touch the user's own root.

#include "platform/win/installation.h"

#include <filesystem>

namespace testkit {

class TempInstallation {
public:
    TempInstallation();
    ~TempInstallation();
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    const win::Installation& installation() const { return installation_; }
    const std::filesystem::path& root() const { return installation_.root(); }
    // The host path of a Windows-style path inside this installation.
    std::filesystem::path path(std::string_view windowsPath) const { return installation_.resolve(windowsPath); }

private:
    static std::filesystem::path makeRoot();
    win::Installation installation_;
    win::ScopedInstallation scope_;
};

}  // namespace testkit
