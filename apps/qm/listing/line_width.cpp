/*
 * Gives the output's width in columns: the terminal's when stdout is one, else COLUMNS, else 0.
 */
#include "apps/qm/listing/line_width.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace qm {

std::size_t lineWidth() {
    winsize size{};
    if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    const char* columns = std::getenv("COLUMNS");
    if (!columns) return 0;
    const std::string_view text(columns);
    std::size_t width = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
    // COLUMNS must be all digits, so "" or "80x" gives 0.
    return error == std::errc() && end == text.data() + text.size() ? width : 0;
}

}  // namespace qm
