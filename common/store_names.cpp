#include "common/store_names.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/win/installation.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>

namespace common {

namespace {

// The file system's limit on one name, in bytes.
constexpr std::size_t LongestName = 255;
// A longer "extension" is a dot inside the name, and gives way with the rest of it.
constexpr std::size_t LongestExtension = 16;

// At most `bytes` bytes of the text, not ending inside a character.
std::string cutToBytes(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

namespace fs = std::filesystem;

// Creates the file, empty, unless a file of that name is there already; another writer's file is
// never touched.
bool claim(const fs::path& file, const std::string& windowsPath) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        ::close(descriptor);
        return true;
    }
    if (errno == EEXIST) return false;
    runtime::raise(runtime::err::PathFileAccess, "Cannot create " + windowsPath + ": " + std::strerror(errno) + ".");
}

std::optional<timespec> changedAt(const fs::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
    return status.st_mtim;
}

bool sameTime(const std::optional<timespec>& a, const std::optional<timespec>& b) {
    if (!a || !b) return false;
    return a->tv_sec == b->tv_sec && a->tv_nsec == b->tv_nsec;
}

// The names of a store folder, case folded, as last listed. A name is taken when it differs from
// one there only in case, as on Windows; listing the folder for every new name would read every
// file stored so far each time, so the listing is kept while the folder changes only by the
// files claimed here.
class FolderListing {
public:
    bool holds(const fs::path& folder, const std::string& name) {
        const auto changed = changedAt(folder);
        if (folder != folder_ || !sameTime(changed, changed_)) {
            folder_ = folder;
            changed_ = changed;
            folded_.clear();
            std::error_code ignored;
            for (fs::directory_iterator entry(folder, ignored), end; !ignored && entry != end; entry.increment(ignored))
                folded_.insert(runtime::foldCase(entry->path().filename().string()));
        }
        return folded_.contains(runtime::foldCase(name));
    }
    void claimed(const fs::path& folder, const std::string& name) {
        if (folder != folder_) return;
        folded_.insert(runtime::foldCase(name));
        changed_ = changedAt(folder);
    }

private:
    fs::path folder_;
    std::optional<timespec> changed_;
    std::unordered_set<std::string> folded_;
};

}  // namespace

ClaimedStoreName claimStoreName(const std::string& folder, const std::string& plain) {
    static std::mutex guard;
    static FolderListing listing;
    const std::lock_guard lock(guard);
    const fs::path where = win::installation().resolve(folder);
    for (int n = 0;; ++n) {
        const std::string name = storeCandidateName(plain, n);
        if (listing.holds(where, name)) continue;
        const fs::path file = where / name;
        // Taken by another writer since the listing: the folder has changed, and is listed again.
        if (!claim(file, folder + name)) continue;
        listing.claimed(where, name);
        return {.name = name, .file = file};
    }
}

std::string storeCandidateName(const std::string& plain, int n) {
    const auto dot = plain.rfind('.');
    std::string stem = dot == std::string::npos ? plain : plain.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : plain.substr(dot);
    const std::string suffix = n == 0 ? std::string() : "_" + std::to_string(n);
    if (stem.size() + suffix.size() + extension.size() <= LongestName) return stem + suffix + extension;
    if (extension.size() > LongestExtension) {
        stem = plain;
        extension.clear();
    }
    return cutToBytes(stem, LongestName - suffix.size() - extension.size()) + suffix + extension;
}

}  // namespace common
