/*
 * Tests TerminalUser, which answers message boxes, modal windows, lists in grids and file dialogs
 * from command-line answers or by asking on a terminal, and logs each decision. An answer pairs a
 * text with a button, and it applies when its text appears in the prompt or caption, ignoring
 * case; --yes chooses Yes or OK. Without either, an interactive terminal is asked until it gives a
 * valid reply; otherwise NoAnswer says what to pass. Session connects string streams to a
 * Terminal, so each test reads exactly what was written.
 */
#include "platform/ui/terminal_user.h"
#include "platform/ui/toolkit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace ui {
namespace {

const std::string syncQuestion =
    "Synchronization enables creation and maintenance of the association between Contacts, Accounts and E-mails. "
    "This may take long time.  Do you wish to synchronize now?";

// A terminal user on string streams, installed at a desktop of its own.
struct Session {
    // Members are built in declaration order: the streams and progress come before the Terminal
    // given to user is made from them, and desk comes last, so it installs a user that is already
    // built.
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream bar;
    ProgressBar progress;
    TerminalUser user;
    ScopedDesktop desk{user};

    // typed becomes the terminal's input, interactive says whether that input may be prompted, and
    // progressBar says whether the progress stream is drawn on.
    explicit Session(TerminalOptions options, std::string typed = {}, bool interactive = false, bool progressBar = false)
        : in(std::move(typed)), progress(bar, progressBar), user(std::move(options), Terminal{in, out, progress, interactive}) {}
};

TerminalOptions answering(std::string text, std::string button) {
    // Builds options with the --yes flag off and a single text=button answer.
    return TerminalOptions{false, {TerminalAnswer{std::move(text), std::move(button)}}, true};
}

TEST(TerminalUser, AnswersFromTheFirstAnswerWhoseTextIsPartOfThePrompt) {
    Session session(answering("SYNCHRONIZE NOW", "&No"));
    // SYNCHRONIZE NOW is found in the question regardless of case, and &No matches the No button.
    // The log line gives caption, prompt, the buttons offered and the answer.
    EXPECT_EQ(msgBox(syncQuestion, vbYesNo | vbQuestion, "Quillmark"), vbNo);
    EXPECT_EQ(session.out.str(), "[Quillmark] " + syncQuestion + " (Yes/No) -> No\n");
}

TEST(TerminalUser, AnAnswerThatIsNotAButtonOfTheBoxFails) {
    Session session(answering("synchronize", "OK"));
    // OK is neither Yes nor No, so the answer is refused rather than guessed.
    EXPECT_THROW(msgBox(syncQuestion, vbYesNo), UserFailure);
}

TEST(TerminalUser, YesAnswersYesElseOk) {
    Session session(TerminalOptions{true, {}, true});
    EXPECT_EQ(msgBox(syncQuestion, vbYesNo), vbYes);
    EXPECT_EQ(msgBox("Continue?", vbOKCancel), vbOK);
    // With --yes, Yes is taken where it is offered, else OK; Retry/Cancel offers neither, so there
    // is no answer.
    EXPECT_THROW(msgBox("Retry?", vbRetryCancel), NoAnswer);
}

TEST(TerminalUser, ANoticeWithOneButtonNeedsNoAnswer) {
    Session session(TerminalOptions{});
    // A box with only OK is answered OK without any answer or terminal.
    EXPECT_EQ(msgBox("Select a contact", vbInformation, "Quillmark"), vbOK);
    EXPECT_EQ(session.out.str(), "[Quillmark] Select a contact (OK) -> OK\n");
}

TEST(TerminalUser, PromptsOnTheTerminalUntilAButtonIsGiven) {
    // maybe is refused and the question asked again, and n is taken as No. The empty line left
    // over answers the next box with its default button.
    Session session(TerminalOptions{}, "maybe\nn\n\n", true);
    EXPECT_EQ(msgBox(syncQuestion, vbYesNo | vbQuestion, "Quillmark"), vbNo);
    EXPECT_NE(session.out.str().find("[Quillmark] " + syncQuestion + "\n(Yes/No, Enter for Yes) ? "), std::string::npos);
    EXPECT_NE(session.out.str().find("Please answer Yes/No ? "), std::string::npos);

    EXPECT_EQ(msgBox("Remove?", vbYesNo | vbDefaultButton2), vbNo);   // Enter: the default button
}

TEST(TerminalUser, WithoutAnAnswerOrATerminalTheQuestionIsAClearError) {
    for (bool interactive : {false, true}) {   // a terminal that has ended is no terminal
        Session session(TerminalOptions{}, "", interactive);
        try {
            msgBox("Do you wish to synchronize now?", vbYesNo);
            FAIL() << "answered without an answer";
        } catch (const NoAnswer& failure) {
            EXPECT_STREQ(failure.what(),
                         "no answer for the question \"Do you wish to synchronize now?\" "
                         "(give --yes or --answer TEXT=BUTTON)");
        }
    }
}

// The opportunity dialog's two buttons; either closes it.
struct OpportunityDialog {
    Form form{"QMOpprFrm"};
    CommandButton& okay = form.add<CommandButton>("Okay__Cmd");
    CommandButton& cancel = form.add<CommandButton>("Canc__Cmd");
    std::string pressed;
    // The connections are declared after okay and cancel, so both buttons exist when they are
    // connected. Either click records a fixed button name and unloads the form, which ends its
    // modal show.
    runtime::Connection c1 = okay.onClick.connect([this] { close("OK"); });
    runtime::Connection c2 = cancel.onClick.connect([this] { close("Cancel"); });

    OpportunityDialog() {
        form.setCaption("Create opportunity");
        okay.setCaption("&OK");
        cancel.setCaption("&Cancel");
    }
    void close(std::string button) {
        pressed = std::move(button);
        form.unload();
    }
};

TEST(TerminalUser, AnswersAWindowByClickingTheNamedButton) {
    // create OPPORTUNITY matches the caption Create opportunity regardless of case, and cancel
    // matches the button captioned &Cancel, which is clicked.
    Session session(answering("create OPPORTUNITY", "cancel"));
    OpportunityDialog dialog;
    dialog.form.show(vbModal);
    EXPECT_EQ(dialog.pressed, "Cancel");
    EXPECT_EQ(session.out.str(), "[Create opportunity] window -> Cancel\n");
}

TEST(TerminalUser, AWindowWithoutAnAnswerNamesItsButtons) {
    Session session(TerminalOptions{});
    OpportunityDialog dialog;
    try {
        // The error names the buttons by caption without ampersands, in the order they were added.
        dialog.form.show(vbModal);
        FAIL() << "a window was answered without an answer";
    } catch (const NoAnswer& failure) {
        EXPECT_STREQ(failure.what(),
                     "no answer for the window \"Create opportunity\" "
                     "(give --answer TEXT=BUTTON with one of its buttons: OK, Cancel)");
    }
}

// A window listing accounts in a grid, its identifiers in a hidden column; a double-click on a
// row chooses it and closes the window.
struct ListWindow {
    Form form{"SearchFrm"};
    MSFlexGrid& grid = form.add<MSFlexGrid>("Sear__Grd");
    int chosen = 0;
    // mouseRow at the double-click gives the chosen grid row. chosen stays 0 when the window
    // closes without a double-click.
    runtime::Connection c = grid.onDblClick.connect([this] {
        chosen = grid.mouseRow();
        form.unload();
    });

    // The width-0 column 0 holds identifiers from 1001 up and is left out of what the terminal
    // prints, like the empty last row.
    explicit ListWindow(std::vector<std::pair<std::string, std::string>> rows) {
        form.setCaption("Search Accounts");
        grid.setFixedCols(0);
        grid.setCols(3);
        // The header, one row for each account and one empty row.
        grid.setRows(static_cast<int>(rows.size()) + 2);   // an empty row below
        grid.setColWidth(0, 0);
        grid.setTextMatrix(0, 1, "Account Name");
        grid.setTextMatrix(0, 2, "City");
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            grid.setTextMatrix(i + 1, 0, std::to_string(1001 + i));
            grid.setTextMatrix(i + 1, 1, rows[i].first);
            grid.setTextMatrix(i + 1, 2, rows[i].second);
        }
    }
};

const std::vector<std::pair<std::string, std::string>> accounts = {{"O'Neil Ltd", "Cork"}, {"Müller GmbH", "Köln"}};

TEST(TerminalUser, AListWindowShowsItsRowsNumberedAndChoosesTheRowTyped) {
    Session session(TerminalOptions{}, "7\n2\n", true);
    ListWindow window(accounts);
    window.form.show(vbModal);
    EXPECT_EQ(window.chosen, 2);
    // 7 lies outside 1 to 2 and is asked again, and 2 picks the second account. Columns are padded
    // to the widest cell plus two: Account Name has 12 characters, so each first cell fills 14,
    // with ü counted as one character.
    EXPECT_EQ(session.out.str(),
              "   Account Name  City\n"
              "1. O'Neil Ltd    Cork\n"
              "2. Müller GmbH   Köln\n"
              "[Search Accounts] row (1-2, Enter or Esc to cancel) ? "
              "Please give a row from 1 to 2 ? "
              "[Search Accounts] window -> Müller GmbH  Köln\n");
}

TEST(TerminalUser, EnterOnNothingEscapeOrTheEndOfInputCancelsAList) {
    // A bare Enter, Escape then Enter, and input that ends at once all cancel. The window is
    // unloaded and chosen stays 0.
    for (const char* typed : {"\n", "\x1b\n", ""}) {
        Session session(TerminalOptions{}, typed, true);
        ListWindow window(accounts);
        window.form.show(vbModal);
        EXPECT_EQ(window.chosen, 0);
        EXPECT_FALSE(window.form.isLoaded());
        EXPECT_NE(session.out.str().find("[Search Accounts] window -> cancelled\n"), std::string::npos);
    }
}

TEST(TerminalUser, AnAnswerPicksTheRowByNumberOrByTheTextOfACell) {
    // An answer gives either the row number or the text of any cell, matched regardless of case,
    // non-ASCII letters included. Nobody matches no row and fails.
    for (const char* answer : {"2", "müller gmbh", "KÖLN"}) {
        Session session(answering("Search Accounts", answer));
        ListWindow window(accounts);
        window.form.show(vbModal);
        EXPECT_EQ(window.chosen, 2) << answer;
    }
    Session session(answering("Search", "Nobody"));
    ListWindow window(accounts);
    EXPECT_THROW(window.form.show(vbModal), UserFailure);
}

TEST(TerminalUser, AListWithoutAnAnswerOrATerminalIsAnErrorNamingItsRows) {
    Session session(TerminalOptions{});
    ListWindow window(accounts);
    try {
        window.form.show(vbModal);
        FAIL() << "a list was answered without an answer";
    } catch (const NoAnswer& failure) {
        EXPECT_STREQ(failure.what(),
                     "no answer for the window \"Search Accounts\", which lists 1. O'Neil Ltd  Cork; "
                     "2. Müller GmbH  Köln (give --answer \"Search Accounts=ROW\" with a row's number or text)");
    }
}

TEST(TerminalUser, AnEmptyListIsCancelledWithoutAQuestion) {
    Session session(TerminalOptions{});
    ListWindow window({});
    // With no rows there is nothing to choose, so the window is cancelled without reading input or
    // needing an answer.
    window.form.show(vbModal);
    EXPECT_FALSE(window.form.isLoaded());
    EXPECT_EQ(session.out.str(), "[Search Accounts] window -> cancelled\n");
}

TEST(TerminalUser, ChoosesAFileFromAnAnswerForTheDialogTitle) {
    // The answer's text is matched against the dialog title Open, and its button part is taken as
    // the file path.
    Session session(answering("Open", "/home/me/Offer.doc"));
    Form form("Associate");
    auto& dialog = form.add<CommonDialog>("Open__Dlg");
    dialog.showOpen();
    EXPECT_EQ(dialog.fileTitle(), "Offer.doc");
}

TEST(TerminalUser, DrawsProgressOnlyOnATerminal) {
    for (bool progressBar : {false, true}) {
        Session session(TerminalOptions{}, "", false, progressBar);
        Form form("Form1");
        form.setCaption("Quillmark Synchronization");
        // Setting FloodPercent on the panel draws the form caption as a progress line on the
        // session's bar stream: 50 percent fills 15 of 30 cells, and nothing is drawn when
        // progressBar is false.
        auto& panel = form.add<SSPanel>("Prog__Pnl");
        panel.setFloodType(ssFloodLeftToRight);
        panel.setFloodPercent(50);
        std::string expected = progressBar ? "\rQuillmark Synchronization [###############...............] 50%" : "";
        EXPECT_EQ(session.bar.str(), expected);
    }
}

TEST(TerminalAnswer, IsTextAndButtonSplitAtTheLastEqualsSign) {
    // The split is at the last =, so a=b=Yes gives the text a=b. A string with no =, an empty text
    // or an empty button is refused.
    auto answer = parseTerminalAnswer("a=b=Yes");
    EXPECT_EQ(answer.text, "a=b");
    EXPECT_EQ(answer.button, "Yes");
    for (const char* bad : {"Yes", "=Yes", "synchronize="}) {
        EXPECT_THROW(parseTerminalAnswer(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace ui
