#pragma once
// How the window shows a file's length: up to 1024 bytes as bytes, above as kilobytes with two
// decimals ("1024" "Bytes", "2.00" "KB").

#include <cstdint>
#include <string>

namespace associate {

struct SizeText {
    std::string size, unit;
};

SizeText sizeText(std::uintmax_t length);

}  // namespace associate
