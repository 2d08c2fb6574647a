/*
 * Implements the command-line user. Each question, modal window, list window and file dialog is
 * settled first from the --answer options, then from --yes where it applies, then by prompting
 * when input is interactive. Otherwise it throws NoAnswer instead of waiting. An --answer naming a
 * button or row that does not exist throws UserFailure, listing what was offered. Echo and prompts
 * are written through out(), which calls the progress bar's end() before returning the stream. The
 * helpers in the anonymous namespace collect shown command buttons, match captions ignoring case,
 * outer spaces and the access-key marker, and format buttons and rows for failure messages.
 */
#include "platform/ui/terminal_user.h"
#include "platform/runtime/text.h"

#include "platform/ui/buttons.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/grid_rows.h"
#include "platform/ui/user_control.h"
#include "platform/ui/user_failure.h"

#include <unistd.h>

#include <iostream>
#include <stdexcept>

namespace ui {

using detail::withoutAccessKey;

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Prompts keep their line breaks, written the way this terminal writes them.
std::string plainLines(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the CR of each CRLF pair, so "a\r\nb" becomes "a\nb"; a lone CR or a lone LF is
        // kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

// Collects shown command buttons in control order and descends into user controls so their buttons
// count too. A hidden button is skipped, but a user control is searched whether or not it is
// shown.
std::vector<CommandButton*> buttonsOf(const ControlSet& set) {
    std::vector<CommandButton*> buttons;
    for (Control* control : set.controls()) {
        if (auto* button = dynamic_cast<CommandButton*>(control); button && button->isShownToUser()) {
            buttons.push_back(button);
        }
        if (auto* inner = dynamic_cast<UserControl*>(control)) {
            for (CommandButton* button : buttonsOf(*inner)) buttons.push_back(button);
        }
    }
    return buttons;
}

std::string captionsOf(const std::vector<CommandButton*>& buttons) {
    std::string text;
    // Joins the captions with ", " and strips the access-key marker, so "&OK" and "&Cancel" give
    // "OK, Cancel".
    for (CommandButton* button : buttons) text += (text.empty() ? "" : ", ") + withoutAccessKey(button->caption());
    return text;
}

CommandButton* buttonNamed(const std::vector<CommandButton*>& buttons, std::string_view caption) {
    for (CommandButton* button : buttons) {
        // Both sides are trimmed and compared ignoring case, so a typed " ok " finds the button
        // captioned "&OK"; when captions repeat, the first one wins.
        if (runtime::equalsNoCase(runtime::trim(withoutAccessKey(button->caption())), runtime::trim(caption))) return button;
    }
    return nullptr;
}

// An empty caption falls back to the window's name.
std::string windowTitle(const Form& window) { return window.caption().empty() ? window.name() : window.caption(); }

// The grid of a window that offers nothing but a list to pick from.
MSFlexGrid* listGrid(const Form& window, const std::vector<CommandButton*>& buttons) {
    // Any shown command button means the window is not a list, even if it holds a grid. Otherwise
    // the first shown grid among the window's controls is used, without descending into user
    // controls as buttonsOf does.
    if (!buttons.empty()) return nullptr;
    for (Control* control : window.controls()) {
        if (auto* grid = dynamic_cast<MSFlexGrid*>(control); grid && grid->isShownToUser()) return grid;
    }
    return nullptr;
}

// The rows of a list named in a failure: the first few, and how many more there are.
std::string rowsNamed(const ReadableGrid& grid) {
    // Names at most ten rows. With 13 rows the text reads "1. ...; ...; 10. ...; and 3 more".
    constexpr std::size_t named = 10;
    std::string text;
    for (std::size_t i = 0; i < grid.rows.size() && i < named; ++i) {
        text += (i > 0 ? "; " : "") + std::to_string(i + 1) + ". " + rowText(grid.rows[i]);
    }
    if (grid.rows.size() > named) text += "; and " + std::to_string(grid.rows.size() - named) + " more";
    return text;
}

}  // namespace

TerminalAnswer parseTerminalAnswer(std::string_view option) {
    // Splitting at the last "=" lets TEXT itself contain "=": "a=b=Yes" gives text "a=b" and
    // button "Yes". "=Yes", "Yes=" and "Yes" are rejected.
    auto equals = option.rfind('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == option.size()) {
        throw std::invalid_argument("an answer is TEXT=BUTTON, not " + quoted(option));
    }
    return TerminalAnswer{std::string(option.substr(0, equals)), std::string(option.substr(equals + 1))};
}

Terminal Terminal::standard() {
    // interactive is true only when standard input is a terminal, so with piped or redirected
    // input every unanswered question, window or file dialog throws NoAnswer.
    return Terminal{std::cin, std::cout, standardProgressBar(), isatty(STDIN_FILENO) == 1};
}

TerminalUser::TerminalUser(TerminalOptions options, Terminal terminal)
    : options_(std::move(options)), terminal_(terminal) {}

// Ends any bar still drawn when the user is destroyed.
TerminalUser::~TerminalUser() { terminal_.bar.end(); }

std::ostream& TerminalUser::out() {
    terminal_.bar.end();
    return terminal_.out;
}

const TerminalAnswer* TerminalUser::answerFor(std::string_view text) const {
    for (const auto& answer : options_.answers) {
        // The first option whose text appears anywhere in the given text, compared as text, wins.
        // When several options could match, their order on the command line decides.
        if ((runtime::instr(text, answer.text, runtime::Compare::Text) != 0)) return &answer;
    }
    return nullptr;
}

std::optional<std::string> TerminalUser::ask(const std::string& prompt) {
    // Writes the prompt without a newline and reads one line. At end of input it writes a newline
    // to close the prompt's line and returns nullopt, which ends every caller's prompting loop.
    out() << prompt << std::flush;
    std::string line;
    if (!std::getline(terminal_.in, line)) {
        terminal_.out << '\n';
        return std::nullopt;
    }
    // A trailing CR from CRLF input is dropped before trimming.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return runtime::trim(line);
}

int TerminalUser::answer(const MessageBox& box) {
    std::string shown = "[" + box.title + "] " + plainLines(box.prompt);
    auto offered = box.answers();
    // Echoes the question, its buttons and the chosen answer when echo is on, then returns the
    // answer unchanged. Answers typed at the terminal are returned without this echo.
    auto echoed = [&](int answer) {
        if (options_.echo) out() << shown << " (" << buttonsText(box) << ") -> " << answerName(answer) << '\n';
        return answer;
    };
    // A single-button notice is answered before any --answer is consulted, so an --answer matching
    // a notice is never checked against its buttons.
    if (offered.size() == 1) return echoed(offered.front());

    // The match is against the raw prompt, so the box's own line-break characters are still in it.
    if (const TerminalAnswer* given = answerFor(box.prompt)) {
        auto answer = answerNamed(given->button);
        // A button name that is unknown, or that this box does not offer, throws UserFailure
        // rather than falling through to --yes or the terminal.
        if (!answer || !box.offers(*answer)) {
            throw UserFailure("the answer " + quoted(given->button) + " is not a button of the question " +
                              quoted(plainLines(box.prompt)) + " (" + buttonsText(box) + ")");
        }
        return echoed(*answer);
    }
    // --yes prefers Yes over OK; a box that offers neither falls through to the terminal.
    if (options_.yes && (box.offers(vbYes) || box.offers(vbOK))) return echoed(box.offers(vbYes) ? vbYes : vbOK);

    if (terminal_.interactive) {
        // Enter alone takes the box's default answer.
        std::string choices = buttonsText(box) + ", Enter for " + answerName(box.defaultAnswer());
        std::string prompt = shown + "\n(" + choices + ") ? ";
        while (auto typed = ask(prompt)) {
            if (typed->empty()) return box.defaultAnswer();
            std::vector<int> matches;
            for (int answer : offered) {
                std::string name = runtime::lcase(answerName(answer));
                // A typed prefix of a button name, ignoring case, picks that button only when
                // exactly one offered answer starts with it. With Yes and No offered, "y" gives
                // Yes; an unknown or ambiguous prefix asks again.
                if (name.rfind(runtime::lcase(*typed), 0) == 0) matches.push_back(answer);
            }
            if (matches.size() == 1) return matches.front();
            // After a bad reply the prompt shrinks to the button list. The loop ends only on a
            // match, on Enter, or at end of input.
            prompt = "Please answer " + buttonsText(box) + " ? ";
        }
    }
    throw NoAnswer("no answer for the question " + quoted(plainLines(box.prompt)) +
                   " (give --yes or --answer TEXT=BUTTON)");
}

void TerminalUser::actIn(Form& window) {
    auto buttons = buttonsOf(window);
    // A window with no shown buttons but a shown grid is treated as a list and handled by pickRow.
    if (MSFlexGrid* grid = listGrid(window, buttons)) return pickRow(window, *grid);
    std::string title = windowTitle(window);
    auto press = [&](CommandButton& button) {
        if (options_.echo) out() << "[" << title << "] window -> " << withoutAccessKey(button.caption()) << '\n';
        button.click();
    };

    // The caption is tried before the name, so an option matching the caption wins over one that
    // matches only the name.
    const TerminalAnswer* given = answerFor(window.caption());
    if (!given) given = answerFor(window.name());
    if (given) {
        CommandButton* button = buttonNamed(buttons, given->button);
        if (!button) {
            throw UserFailure("the window " + quoted(title) + " has no button " + quoted(given->button) +
                              " (buttons: " + captionsOf(buttons) + ")");
        }
        return press(*button);
    }
    if (options_.yes) {
        // --yes presses a button captioned Yes, else OK; if there is neither, control falls
        // through to the terminal rather than failing.
        CommandButton* button = buttonNamed(buttons, "Yes");
        if (!button) button = buttonNamed(buttons, "OK");
        if (button) return press(*button);
    }
    if (terminal_.interactive) {
        std::string prompt = "[" + title + "] window (buttons: " + captionsOf(buttons) + ") ? ";
        while (auto typed = ask(prompt)) {
            // Enter presses the window's default button. With no default, or an unknown caption,
            // the loop asks again. A typed choice is clicked without the echo.
            CommandButton* button = typed->empty() ? window.defaultButton() : buttonNamed(buttons, *typed);
            if (button) return button->click();
            prompt = "Please give one of: " + captionsOf(buttons) + " ? ";
        }
    }
    throw NoAnswer("no answer for the window " + quoted(title) +
                   " (give --answer TEXT=BUTTON with one of its buttons: " + captionsOf(buttons) + ")");
}

void TerminalUser::pickRow(Form& window, MSFlexGrid& grid) {
    // Reads the grid once; the pick double-clicks the chosen row in the snapshot's first listed
    // column.
    const ReadableGrid list = readGrid(grid);
    const std::string title = windowTitle(window);
    auto choose = [&](const ReadableRow& row) {
        if (options_.echo) out() << "[" << title << "] window -> " << rowText(row) << '\n';
        grid.doubleClickCell(row.row, list.columns.front());
    };
    auto cancel = [&] {
        if (options_.echo) out() << "[" << title << "] window -> cancelled\n";
        // Cancelling closes the window without picking a row.
        window.close();
    };

    const TerminalAnswer* given = answerFor(window.caption());
    if (!given) given = answerFor(window.name());
    if (given) {
        // The answer must select exactly one row. None or several throws UserFailure naming up to
        // ten rows.
        const auto rows = rowsAnswering(list, given->button);
        if (rows.size() != 1) {
            throw UserFailure("the answer " + quoted(given->button) + (rows.empty() ? " names no row" : " names several rows") +
                              " of the window " + quoted(title) + " (rows: " + rowsNamed(list) + ")");
        }
        return choose(*rows.front());
    }
    // An empty list is cancelled even on a terminal, but only after --answer has been tried, so an
    // answer for an empty list fails.
    if (list.rows.empty()) return cancel();
    if (terminal_.interactive) {
        for (const auto& line : numberedLines(list)) out() << line << '\n';
        std::string prompt = "[" + title + "] row (1-" + std::to_string(list.rows.size()) + ", Enter or Esc to cancel) ? ";
        while (true) {
            const auto typed = ask(prompt);
            // End of input, an empty line, or any line containing the escape character cancels.
            if (!typed || typed->empty() || typed->find('\x1b') != std::string::npos) return cancel();
            const auto rows = rowsAnswering(list, *typed);
            if (rows.size() == 1) return choose(*rows.front());
            prompt = "Please give a row from 1 to " + std::to_string(list.rows.size()) + " ? ";
        }
    }
    throw NoAnswer("no answer for the window " + quoted(title) + ", which lists " + rowsNamed(list) +
                   " (give --answer " + quoted(title + "=ROW") + " with a row's number or text)");
}

std::optional<std::string> TerminalUser::chooseFile(const FileRequest& request) {
    // The BUTTON side of the answer is returned as the path as it stands.
    if (const TerminalAnswer* given = answerFor(request.title)) {
        if (options_.echo) out() << "[" << request.title << "] file -> " << given->button << '\n';
        return given->button;
    }
    if (terminal_.interactive) {
        auto typed = ask("[" + request.title + "] file name (Enter to cancel) ? ");
        // Enter or end of input cancels the dialog and is reported as nullopt.
        if (!typed || typed->empty()) return std::nullopt;
        return typed;
    }
    throw NoAnswer("no answer for the file dialog " + quoted(request.title) + " (give --answer " +
                   quoted(request.title + "=PATH") + ")");
}

// Progress goes only to the bar and is never echoed; the next out() call ends the bar.
void TerminalUser::seeProgress(const Progress& progress) { terminal_.bar.percent(progress.title, progress.percent); }

}  // namespace ui
