#include "mailtrack/attachment_store.h"

#include "platform/outlook/attachments.h"
#include "platform/runtime/error.h"
#include "platform/win/installation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {
namespace {

namespace fs = std::filesystem;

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

// Try n of a name: the name itself, then "_n" before its extension (or at its end). A name the
// file system would refuse is shortened before its extension, which stays.
std::string candidateName(const std::string& plain, int n) {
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

// Creates the file, empty, unless a file of that name is there already: another writer on this or
// another machine may have taken the name a moment ago, and its file is never touched.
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

StoredAttachment storeAttachment(const std::string& dataDrive, const outlook::Attachment& attachment) {
    const std::string folder = dataDrive + "\\Documents\\";
    std::error_code ignored;
    fs::create_directories(win::installation().resolve(folder), ignored);  // a failure shows when claiming
    const std::string plain = outlook::plainFileName(attachment.fileName());
    for (int n = 0;; ++n) {
        const std::string name = candidateName(plain, n);
        const std::string windowsPath = folder + name;
        // The resolver finds a file whose name differs only in case, as Windows would.
        const fs::path file = win::installation().resolve(windowsPath);
        if (fs::exists(file, ignored) || !claim(file, windowsPath)) continue;
        try {
            attachment.saveAsFile(windowsPath);
        } catch (...) {
            fs::remove(file, ignored);
            throw;
        }
        return {plain, name};
    }
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
