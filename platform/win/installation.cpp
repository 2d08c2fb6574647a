/*
 * Maps Windows-style paths onto folders under a root. Each drive letter is a subfolder, C:\WINDOWS
 * is a folder beside the drives, and each part is matched against the existing entries without
 * regard to case. The process-wide installation is an optional created lazily from the
 * environment. setInstallation replaces it, and ScopedInstallation replaces it for a scope, then
 * restores the earlier value, which may be empty.
 */
#include "platform/win/installation.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace win {

namespace fs = std::filesystem;

Installation::Installation(fs::path root) : root_(std::move(root)) {}

fs::path Installation::chooseRoot(const std::optional<std::string>& rootOption) {
    // An empty --root falls through to the environment variable.
    if (rootOption && !rootOption->empty()) return fs::absolute(*rootOption);
    if (const char* env = std::getenv("QUILLMARK_ROOT"); env && *env) return fs::absolute(env);
    const char* home = std::getenv("HOME");
    // Without HOME, the root is ".quillmark" relative to the working directory.
    return fs::path(home && *home ? home : ".") / ".quillmark";
}

fs::path Installation::driveFolder(char letter) const {
    // The letter is uppercased, so 'd' and 'D' give the same folder.
    return root_ / std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Characters Windows refuses in a file name; refusing them keeps outside text from naming odd files.
bool isValidComponent(std::string_view part) {
    for (unsigned char c : part) {
        // Control characters and the listed ones are rejected; separators never reach here because
        // resolve splits on them.
        if (c < 32 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

// The entry of an existing folder that matches the name without regard to case; the exact name wins.
// A name that is not there is looked for in every entry of the folder, read as plain names.
fs::path matchEntry(const fs::path& folder, const std::string& name) {
    fs::path exact = folder / name;
    struct stat found {};
    // An exact name that exists wins without reading the folder.
    if (::stat(exact.c_str(), &found) == 0) return exact;
    DIR* entries = ::opendir(folder.c_str());
    // If the folder cannot be opened (for example it does not exist yet), the exact name is kept.
    // Later parts then keep the case their writer gave.
    if (!entries) return exact;
    fs::path matched = exact;
    while (const dirent* entry = ::readdir(entries)) {
        // The first case-insensitive match in readdir order is taken, so among several case
        // variants the one picked depends on the folder's order.
        if (runtime::equalsNoCase(entry->d_name, name)) {
            matched = folder / entry->d_name;
            break;
        }
    }
    ::closedir(entries);
    return matched;
}

}  // namespace

fs::path Installation::resolve(std::string_view path) const {
    char drive = 'C';
    // "d:\x" gives drive D and leaves "\x".
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        path.remove_prefix(2);
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        runtime::raise(runtime::err::PathNotFound, "Network paths are not available: " + std::string(path));
    }

    std::vector<std::string> parts;
    size_t start = 0;
    // The loop runs while start <= size, so the text after the last separator is still read. Empty
    // parts from "\\" or a trailing separator are skipped: "\Data\x" gives "Data" and "x".
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        std::string part(path.substr(start, end - start));
        if (part == "..") {
            // ".." at the drive root is ignored, so a path never climbs out of its drive folder.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            if (!isValidComponent(part)) runtime::raise(runtime::err::BadFileNameOrNumber);
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }

    fs::path current = driveFolder(drive);
    size_t first = 0;
    // The Windows directory lives beside the drives, not on C:.
    if (drive == 'C' && !parts.empty() && runtime::equalsNoCase(parts[0], "WINDOWS")) {
        current = root_ / "WINDOWS";
        first = 1;
    }
    // Each part is matched inside the folder found for the part before it.
    for (size_t i = first; i < parts.size(); ++i) current = matchEntry(current, parts[i]);
    return current;
}

void Installation::createLayout() const {
    for (const fs::path& folder : {driveFolder('C'), driveFolder('D'), root_ / "WINDOWS" / "SYSTEM", outlookFolder()}) {
        fs::create_directories(folder);
    }
}

namespace {
std::optional<Installation>& current() {
    static std::optional<Installation> installed;
    return installed;
}
}  // namespace

const Installation& installation() {
    // On first use, the root is chosen from $QUILLMARK_ROOT or HOME.
    if (!current()) current().emplace(Installation::chooseRoot(std::nullopt));
    return *current();
}

void setInstallation(const Installation& inst) { current() = inst; }

// previous_ copies the current optional, empty or not, and the destructor puts it back.
ScopedInstallation::ScopedInstallation(const Installation& inst) : previous_(current()) { current() = inst; }

ScopedInstallation::~ScopedInstallation() { current() = previous_; }

}  // namespace win
