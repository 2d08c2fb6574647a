#include "dialogs/associate/size_text.h"

#include "platform/runtime/format.h"

namespace associate {

SizeText sizeText(std::uintmax_t length) {
    if (length <= 1024) return {.size = std::to_string(length), .unit = "Bytes"};
    return {.size = runtime::format(static_cast<double>(length) / 1024.0, "##.00"), .unit = "KB"};
}

}  // namespace associate
