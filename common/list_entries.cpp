/*
 * Builds and splits the fixed-layout drop-down entries, and checks the keys typed into amount
 * boxes.
 */
#include "common/list_entries.h"

#include "platform/runtime/format.h"
#include "platform/runtime/text.h"

namespace common {

std::string listEntry(const std::string& text, const std::string& code) {
    std::string entry = runtime::left(text, EntryTextWidth);
    const std::size_t shown = runtime::length(entry);
    // The padding is measured from what left kept, so a short text gets exactly enough blanks:
    // "Acme" gets 96, which puts the code at position 101.
    if (shown < EntryTextWidth) entry += std::string(EntryTextWidth - shown, ' ');
    return entry + code;
}

std::string entryText(const std::string& entry) { return runtime::trim(runtime::left(entry, EntryTextWidth)); }

std::string entryCode(const std::string& entry) { return runtime::trim(runtime::mid(entry, EntryTextWidth + 1)); }

bool amountKeyAccepted(const std::string& text, int key) {
    if (key >= '0' && key <= '9') return true;
    if (key == 8) return true;
    // A second point is refused: with text "1.5", a typed '.' gives false.
    return key == '.' && text.find('.') == std::string::npos;
}

std::string amountText(double value) { return runtime::format(value, "#,#0.00"); }

}  // namespace common
