/*
 * Builds the caption as read: each lone "&" is dropped and "&&" becomes one "&", so "&Save &&
 * Exit" gives "Save & Exit".
 */
#include "platform/ui/detail/names.h"

namespace ui::detail {

std::string withoutAccessKey(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

}  // namespace ui::detail
