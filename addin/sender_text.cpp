#include "addin/sender_text.h"

#include "addin/addin_helpers.h"

#include "platform/runtime/text.h"

namespace addin {

namespace {

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool holdsNoCase(std::string_view text, std::string_view upperPart) { return holds(runtime::ucase(text), upperPart); }

bool blank(std::string_view text) { return runtime::trim(text).empty(); }

}  // namespace

std::string senderText(std::string_view address, std::string_view entryText, std::string_view senderName,
                       MailPass pass) {
    std::string text;
    if (!blank(address) && holds(address, "/")) {
        // An Exchange sender: matched by name.
        text = std::string(senderName);
        if (!holdsNoCase(runtime::trim(senderName), "(E-MAIL")) text += " (E-mail)";
    }
    if (holds(address, "@")) text = std::string(address);
    if (blank(text) && !blank(entryText)) {
        if (holds(entryText, "@")) text = std::string(entryText);
        else if (pass == MailPass::Command) text = std::string(entryText) + " (E-Mail)";
    }
    if (blank(text)) return text;
    text = withoutQuotes(text);
    // Nothing but quotes: no sender at all.
    if (blank(text)) return {};
    // The arrival pass looked for the marker with its leading blank; the command pass without.
    const std::string_view marker = pass == MailPass::Command ? "(E-MAIL" : " (E-MAIL";
    if (!holds(text, "@") && !holdsNoCase(text, marker)) text = runtime::trim(text) + " (E-mail)";
    return text;
}

}  // namespace addin
