#include "common/store_names.h"

#include <cstddef>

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

}  // namespace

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
