/*
 * Decodes a message box's style number into its icon, its button answers and its default answer,
 * and maps answers to button captions and back. msgBox hands the box to the desktop, which
 * supplies the answer.
 */
#include "platform/ui/message_box.h"
#include "platform/runtime/text.h"

#include "platform/ui/desktop.h"
#include "platform/ui/detail/names.h"

#include <algorithm>

namespace ui {

Icon MessageBox::icon() const {
    // Icon values are multiples of 16 in bits 4 to 6, so the mask isolates them: vbYesNo +
    // vbQuestion (36) gives 32.
    switch (style & 0x70) {
    case vbCritical: return Icon::Critical;
    case vbQuestion: return Icon::Question;
    case vbExclamation: return Icon::Exclamation;
    case vbInformation: return Icon::Information;
    default: return Icon::None;
    }
}

std::vector<int> MessageBox::answers() const {
    switch (buttons()) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    // vbOKOnly, and the unused button values 6 and 7, give a single OK.
    default: return {vbOK};
    }
}

bool MessageBox::offers(int answer) const {
    auto all = answers();
    return std::find(all.begin(), all.end(), answer) != all.end();
}

int MessageBox::defaultAnswer() const {
    auto all = answers();
    // Bits 8 to 11 give the default's position: vbDefaultButton2 (256) gives 1, the second button.
    // With vbOKOnly that position lies past the end, so the first answer is used.
    auto position = static_cast<std::size_t>((style & 0xF00) >> 8);
    return position < all.size() ? all[position] : all.front();
}

std::string answerName(int answer) {
    switch (answer) {
    case vbOK: return "OK";
    case vbCancel: return "Cancel";
    case vbAbort: return "Abort";
    case vbRetry: return "Retry";
    case vbIgnore: return "Ignore";
    case vbYes: return "Yes";
    case vbNo: return "No";
    default: return {};
    }
}

std::optional<int> answerNamed(std::string_view caption) {
    // The "&" is dropped and blanks trimmed before the case-insensitive comparison, so " &Yes "
    // reads as Yes.
    std::string plain = runtime::trim(detail::withoutAccessKey(caption));
    // Relies on the answers running from 1 to 7 without gaps, so every name is tried.
    for (int answer = vbOK; answer <= vbNo; ++answer) {
        if (runtime::equalsNoCase(plain, answerName(answer))) return answer;
    }
    return std::nullopt;
}

std::string buttonsText(const MessageBox& box) {
    std::string text;
    for (int answer : box.answers()) text += (text.empty() ? "" : "/") + answerName(answer);
    return text;
}

int msgBox(std::string prompt, int style, std::string title) {
    return desktop().msgBox(MessageBox{std::move(prompt), std::move(title), style});
}

}  // namespace ui
