/*
 * Tests how ScriptedUser reports a program that departs from its script. Each mismatch throws
 * ScriptFailure where it happens and is also recorded, so verifyDone still fails after the program
 * swallowed the exception. verdict reduces that report to its first line. The parameterised suite
 * pairs a script with a program and a phrase the report must contain, and the file dialog test
 * shows queued file answers used by successive showOpen calls.
 */
#include "platform/ui/scripted_user.h"
#include "platform/ui/toolkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace ui {
namespace {

// The first line of what verifyDone reports, or empty when it passes.
std::string verdict(const ScriptedUser& user) {
    try {
        user.verifyDone();
        return {};
    } catch (const ScriptFailure& failure) {
        std::string text = failure.what();
        // Keeps the text up to the first newline; with no newline, find gives npos and substr
        // keeps the whole text.
        return text.substr(0, text.find('\n'));
    }
}

struct Mismatch {
    const char* name;
    std::function<void(ScriptedUser&)> script;
    std::function<void()> program;
    const char* reported;   // part of the failure
};

// Lets gtest print each parameter by its name.
void PrintTo(const Mismatch& mismatch, std::ostream* out) { *out << mismatch.name; }

class ScriptedUserMismatch : public testing::TestWithParam<Mismatch> {};

TEST_P(ScriptedUserMismatch, ThrowsAtOnceAndStaysRecorded) {
    ScriptedUser user;
    ScopedDesktop desk(user);
    GetParam().script(user);

    EXPECT_THROW(GetParam().program(), ScriptFailure);
    // The report is read after the throw, so the failure must still be held by the user.
    EXPECT_NE(verdict(user).find(GetParam().reported), std::string::npos) << verdict(user);
}

// In the braced form the fields are text, answer, caption and buttons, and an empty field is not
// compared. A box given only text offers OK alone, so a scripted Yes cannot be given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedUserMismatch,
    testing::Values(
        Mismatch{"UnexpectedBox", [](ScriptedUser&) {}, [] { msgBox("Select a contact", vbInformation); },
                 "unexpected: the box \"Select a contact\""},
        Mismatch{"OtherText", [](ScriptedUser& u) { u.expectBox("Select a contact", vbOK); },
                 [] { msgBox("Select an Account to associate a file"); }, "expected the box \"Select a contact\""},
        Mismatch{"OtherCaption", [](ScriptedUser& u) { u.expectBox({"Invalid duration", vbOK, "Quillmark", {}}); },
                 [] { msgBox("Invalid duration", vbOKOnly, "Quill Mark"); }, "has the caption \"Quill Mark\""},
        Mismatch{"OtherButtons", [](ScriptedUser& u) { u.expectBox({"Remove?", vbYes, {}, vbYesNo}); },
                 [] { msgBox("Remove?", vbOKCancel); }, "offers OK/Cancel"},
        Mismatch{"AnswerNotOffered", [](ScriptedUser& u) { u.expectBox("Saved.", vbYes); }, [] { msgBox("Saved."); },
                 "answers \"Yes\""},
        Mismatch{"UnexpectedWindow", [](ScriptedUser& u) { u.expectBox("Saved.", vbOK); },
                 [] {
                     Form search("SearchFrm");
                     search.show(vbModal);
                 },
                 "unexpected: the window \"SearchFrm\""},
        Mismatch{"UnexpectedFileDialog", [](ScriptedUser&) {},
                 [] {
                     Form form("Associate");
                     form.add<CommonDialog>("Open__Dlg").showOpen();
                 },
                 "unexpected: the file dialog \"Open\""}),
    [](const testing::TestParamInfo<Mismatch>& info) { return info.param.name; });

TEST(ScriptedUser, AFailureSwallowedOnTheWayUpStillFailsVerifyDone) {
    ScriptedUser user;
    ScopedDesktop desk(user);
    try {
        // The box is not scripted, so this call throws; catch(...) hides that, yet the recorded
        // failure still names the text.
        msgBox("Entry of Account is mandatory", vbInformation, "Quillmark");
    } catch (...) {   // as a handler that passes over every failure would
    }
    EXPECT_NE(verdict(user).find("Entry of Account is mandatory"), std::string::npos);
}

TEST(ScriptedUser, AnExpectationLeftOverFailsVerifyDone) {
    ScriptedUser user;
    user.expectBox("Do you wish to synchronize now?", vbYes).expectWindow("SearchFrm", [](Form&) {});

    // The first line names only the first unused expectation, while pending counts both of them.
    EXPECT_EQ(verdict(user), "never shown: the box \"Do you wish to synchronize now?\"");
    EXPECT_EQ(user.pending(), 2u);
}

TEST(ScriptedUser, ChoosesOrCancelsFilesInTheFileDialog) {
    ScriptedUser user;
    ScopedDesktop desk(user);
    Form form("Associate");
    auto& dialog = form.add<CommonDialog>("Open__Dlg");
    dialog.setFilter("All files (*.*)|*.*");
    // Three answers are queued for three showOpen calls and are used in order.
    user.expectFile(R"(D:\Documents\Offer.doc)").expectFileCancelled().expectFileCancelled();

    dialog.showOpen();
    EXPECT_EQ(dialog.fileName(), R"(D:\Documents\Offer.doc)");
    // fileTitle is the part after the last backslash.
    EXPECT_EQ(dialog.fileTitle(), "Offer.doc");

    dialog.showOpen();   // cancelled: the last choice stays
    EXPECT_EQ(dialog.fileName(), R"(D:\Documents\Offer.doc)");

    // With CancelError set, a cancel raises a runtime error with the DialogCancelled number
    // instead of returning quietly.
    dialog.setCancelError(true);
    try {
        dialog.showOpen();
        FAIL() << "a cancelled dialog with CancelError did not raise";
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(error.number(), err::DialogCancelled);
    }
    user.verifyDone();
}

}  // namespace
}  // namespace ui
