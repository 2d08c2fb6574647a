#include "common/join_lines.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

namespace common {

std::string joinAddressLines(const runtime::Variant& value) {
    if (value.isNull()) return {};
    const std::string text = runtime::toText(value);
    std::string joined;
    std::size_t at = 0;
    while (true) {
        const std::size_t feed = text.find('\n', at);
        if (feed == std::string::npos) {
            if (at < text.size()) joined += text.substr(at);
            else if (joined.size() >= 2) joined.resize(joined.size() - 2);
            break;
        }
        // Only a carriage return goes with the break: a line ended by a bare line feed keeps
        // its last character.
        const std::size_t end = feed > at && text[feed - 1] == '\r' ? feed - 1 : feed;
        joined += text.substr(at, end - at) + ", ";
        at = feed + 1;
    }
    return runtime::trim(joined);
}

}  // namespace common
