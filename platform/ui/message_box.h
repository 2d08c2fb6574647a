#pragma once
// Message boxes: a prompt, a title, a set of buttons, an icon and a default button, answered by
// whoever is at the desktop. The style and answer numbers are the ones the system passes around.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Buttons (the low bits of a style).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Which button Enter answers.
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// Answers.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

enum class Icon { None, Critical, Question, Exclamation, Information };

struct MessageBox {
    std::string prompt;
    std::string title;
    int style = vbOKOnly;

    int buttons() const { return style & 7; }
    Icon icon() const;
    std::vector<int> answers() const;      // the buttons' answers, left to right
    bool offers(int answer) const;
    int defaultAnswer() const;             // a default flag beyond the last button means the first
};

// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"; empty for anything else.
std::string answerName(int answer);
// The answer whose button reads `caption` (any case, "&" ignored).
std::optional<int> answerNamed(std::string_view caption);
// The buttons of a box, as a person reads them: "Yes/No".
std::string buttonsText(const MessageBox& box);

// Shows a box on the desktop and returns the answer of the one at it. An empty title gives the
// desktop's application title.
int msgBox(std::string prompt, int style = vbOKOnly, std::string title = {});

}  // namespace ui
