#include "common/store_names.h"

#include "platform/runtime/error.h"
#include "platform/win/installation.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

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

}  // namespace

ClaimedStoreName claimStoreName(const std::string& folder, const std::string& plain) {
    std::error_code ignored;
    for (int n = 0;; ++n) {
        const std::string name = storeCandidateName(plain, n);
        // The resolver finds a file whose name differs only in case, as Windows would.
        const fs::path file = win::installation().resolve(folder + name);
        if (!fs::exists(file, ignored) && claim(file, folder + name)) return {.name = name, .file = file};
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
