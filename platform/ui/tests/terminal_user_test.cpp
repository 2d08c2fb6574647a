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
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream bar;
    ProgressBar progress;
    TerminalUser user;
    ScopedDesktop desk{user};

    explicit Session(TerminalOptions options, std::string typed = {}, bool interactive = false, bool progressBar = false)
        : in(std::move(typed)), progress(bar, progressBar), user(std::move(options), Terminal{in, out, progress, interactive}) {}
};

TerminalOptions answering(std::string text, std::string button) {
    return TerminalOptions{false, {TerminalAnswer{std::move(text), std::move(button)}}, true};
}

TEST(TerminalUser, AnswersFromTheFirstAnswerWhoseTextIsPartOfThePrompt) {
    Session session(answering("SYNCHRONIZE NOW", "&No"));
    EXPECT_EQ(msgBox(syncQuestion, vbYesNo | vbQuestion, "Quillmark"), vbNo);
    EXPECT_EQ(session.out.str(), "[Quillmark] " + syncQuestion + " (Yes/No) -> No\n");
}

TEST(TerminalUser, AnAnswerThatIsNotAButtonOfTheBoxFails) {
    Session session(answering("synchronize", "OK"));
    EXPECT_THROW(msgBox(syncQuestion, vbYesNo), UserFailure);
}

TEST(TerminalUser, YesAnswersYesElseOk) {
    Session session(TerminalOptions{true, {}, true});
    EXPECT_EQ(msgBox(syncQuestion, vbYesNo), vbYes);
    EXPECT_EQ(msgBox("Continue?", vbOKCancel), vbOK);
    EXPECT_THROW(msgBox("Retry?", vbRetryCancel), NoAnswer);
}

TEST(TerminalUser, ANoticeWithOneButtonNeedsNoAnswer) {
    Session session(TerminalOptions{});
    EXPECT_EQ(msgBox("Select a contact", vbInformation, "Quillmark"), vbOK);
    EXPECT_EQ(session.out.str(), "[Quillmark] Select a contact (OK) -> OK\n");
}

TEST(TerminalUser, PromptsOnTheTerminalUntilAButtonIsGiven) {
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
        dialog.form.show(vbModal);
        FAIL() << "a window was answered without an answer";
    } catch (const NoAnswer& failure) {
        EXPECT_STREQ(failure.what(),
                     "no answer for the window \"Create opportunity\" "
                     "(give --answer TEXT=BUTTON with one of its buttons: OK, Cancel)");
    }
}

TEST(TerminalUser, ChoosesAFileFromAnAnswerForTheDialogTitle) {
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
        auto& panel = form.add<SSPanel>("Prog__Pnl");
        panel.setFloodType(ssFloodLeftToRight);
        panel.setFloodPercent(50);
        std::string expected = progressBar ? "\rQuillmark Synchronization [###############...............] 50%" : "";
        EXPECT_EQ(session.bar.str(), expected);
    }
}

TEST(TerminalAnswer, IsTextAndButtonSplitAtTheLastEqualsSign) {
    auto answer = parseTerminalAnswer("a=b=Yes");
    EXPECT_EQ(answer.text, "a=b");
    EXPECT_EQ(answer.button, "Yes");
    for (const char* bad : {"Yes", "=Yes", "synchronize="}) {
        EXPECT_THROW(parseTerminalAnswer(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace ui
