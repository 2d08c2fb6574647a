/*
 * Builds the text a recipient of a sent mail is matched by. An address with "@" wins; an address
 * with "/" gives the trimmed name plus " (E-mail)". Only when that leaves nothing is the address
 * entry text used. Quotes are then stripped.
 */
#include "addin/recipient_text.h"

#include "addin/addin_helpers.h"

#include "platform/runtime/text.h"

namespace addin {

namespace {

constexpr std::string_view DisplayFormSuffix = " (E-mail)";

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// upperPart must already be upper case, since only the text is upper-cased.
bool holdsNoCase(std::string_view text, std::string_view upperPart) { return holds(runtime::ucase(text), upperPart); }

}  // namespace

std::string recipientText(std::string_view address, std::string_view name, std::string_view entryText) {
    std::string text;
    if (!runtime::trim(address).empty()) {
        if (holds(address, "/")) {
            text = runtime::trim(name);
            if (!holdsNoCase(name, "(E-MAIL")) text += DisplayFormSuffix;
        }
        // Runs after the "/" case, so an address holding both "/" and "@" yields the address.
        if (holds(address, "@")) text = runtime::trim(address);
    }
    // Entry text holding "E-MAIL" but no "@" is left unused, so the result is "".
    if (runtime::trim(text).empty() && !runtime::trim(entryText).empty()) {
        if (holds(entryText, "@"))
            text = entryText;
        else if (!holdsNoCase(entryText, "E-MAIL"))
            text = std::string(entryText) + std::string(DisplayFormSuffix);
    }
    if (runtime::trim(text).empty()) return "";
    text = withoutQuotes(text);
    if (text.empty()) return "";
    if (!holds(text, "@") && !holdsNoCase(text, "(E-MAIL)")) text = runtime::trim(text) + std::string(DisplayFormSuffix);
    return runtime::trim(text);
}

}  // namespace addin
