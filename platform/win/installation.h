#pragma once
// The installation root: the folder that stands for a user's machine. Drive X: is ROOT/X/, the
// Windows directory ROOT/WINDOWS/, the message stores ROOT/outlook/. Windows-style paths resolve
// without regard to case, as the original file system did; a part that does not exist yet keeps
// the case its writer gave, so a new file is created with that case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win {

class Installation {
public:
    explicit Installation(std::filesystem::path root);

    // --root DIR, else $QUILLMARK_ROOT, else ~/.quillmark.
    static std::filesystem::path chooseRoot(const std::optional<std::string>& rootOption);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path driveFolder(char letter) const;
    std::filesystem::path outlookFolder() const { return root_ / "outlook"; }

    // As the platform reports them: no trailing backslash.
    std::string windowsDirectory() const { return "C:\\WINDOWS"; }
    std::string systemDirectory() const { return "C:\\WINDOWS\\SYSTEM"; }

    // The host path of a Windows-style path ("D:\Templates\orvkacct.oft", "\Data\x" on drive C:,
    // "C:\WINDOWS\SYSTEM\Quillmark.INI"). "." and ".." never leave the drive, as on Windows.
    // A path with no drive and no leading backslash is taken from the root of drive C:.
    std::filesystem::path resolve(std::string_view windowsPath) const;

    // Creates the folders of an empty installation: drives C and D, the system directory, outlook.
    void createLayout() const;

private:
    std::filesystem::path root_;
};

// The installation of this process; set by the command line from --root, by tests to a temporary one.
const Installation& installation();
void setInstallation(const Installation& installation);

class ScopedInstallation {
public:
    explicit ScopedInstallation(const Installation& installation);
    ~ScopedInstallation();
    ScopedInstallation(const ScopedInstallation&) = delete;
    ScopedInstallation& operator=(const ScopedInstallation&) = delete;

private:
    std::optional<Installation> previous_;
};

}  // namespace win
