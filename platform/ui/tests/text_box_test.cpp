/*
 * Drives a text box the way a user would and checks the text, the Change count and the selection
 * afterwards. The tests cover a key-press handler that refuses or rewrites keys, MaxLength and
 * Locked limiting typing but not setText, selections counted in characters rather than bytes, and
 * a disabled box refusing the user. Each test builds its own desktop and form.
 */
#include "platform/ui/toolkit.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

TEST(TextBox, AKeySetToZeroInKeyPressIsRefusedAndOnlyAcceptedKeysChangeTheText) {
    ScopedDesktop desk;
    Form form("QMAppointment");
    auto& amount = form.add<TextBox>("Amnt__Txt");
    // Digits, backspace and one point, as an amount box takes them.
    auto filter = amount.onKeyPress.connect([&](int& key) {
        bool digit = key >= '0' && key <= '9';
        bool firstPoint = key == '.' && amount.text().find('.') == std::string::npos;
        // Setting the key to 0 is how the handler refuses it; backspace is let through so that
        // editing still works.
        if (!digit && !firstPoint && key != vbKeyBack) key = 0;
    });
    int changes = 0;
    auto changed = amount.onChange.connect([&] { ++changes; });

    // Traced: '1', '.', '2' are accepted. The second '.' is refused because the text already holds
    // a point. '3' is accepted and 'x' is refused, which leaves "1.23" after four changes.
    amount.type("1.2.3x");
    EXPECT_EQ(amount.text(), "1.23");
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(amount.hasFocus());

    // With no selection, backspace selects the character before the caret (after "1.23", at 4) and
    // deletes it, which makes the fifth change.
    amount.pressKey(vbKeyBack);
    EXPECT_EQ(amount.text(), "1.2");
    EXPECT_EQ(changes, 5);
}

TEST(TextBox, AHandlerCanReplaceTheKey) {
    ScopedDesktop desk;
    Form form("Associate");
    auto& path = form.add<TextBox>("Asft__Txt");
    auto upper = path.onKeyPress.connect([](int& key) {
        // Subtracting 'a' - 'A' turns a lowercase ASCII letter into its capital; ':' and '\\' pass
        // unchanged.
        if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    });

    path.type("c:\\a");
    EXPECT_EQ(path.text(), "C:\\A");
}

TEST(TextBox, MaxLengthAndLockLimitTypingButNotTheProgram) {
    ScopedDesktop desk;
    Form form("ExTaskForm");
    auto& duration = form.add<TextBox>("Dura__Txt");
    duration.setMaxLength(3);
    // After "123", a fourth key would make the length 4, above 3, so "4" and "5" are dropped.
    duration.type("12345");
    EXPECT_EQ(duration.text(), "123");
    // setText is not cut to MaxLength.
    duration.setText("123456");
    EXPECT_EQ(duration.text(), "123456");

    int keys = 0;
    auto counted = duration.onKeyPress.connect([&](int&) { ++keys; });
    duration.setLocked(true);
    duration.type("9");
    EXPECT_EQ(duration.text(), "123456");
    // The KeyPress handler still ran for the locked box, but the text stayed unchanged.
    EXPECT_EQ(keys, 1);
}

TEST(TextBox, TypingReplacesTheSelectionCountedInCharacters) {
    ScopedDesktop desk;
    Form form("SearchFrm");
    auto& search = form.add<TextBox>("Srch__Txt");
    search.setText("Müller GmbH");
    search.setSelStart(1);
    search.setSelLength(5);
    // 'ü' counts as one position although it takes two bytes in UTF-8, so start 1 and length 5
    // cover exactly "üller".
    EXPECT_EQ(search.selText(), "üller");

    // The first key replaces the selection and the rest insert at the caret, which ends at 1 + 4 =
    // 5.
    search.type("eier");
    EXPECT_EQ(search.text(), "Meier GmbH");
    EXPECT_EQ(search.selStart(), 5);

    search.selectAll();
    search.type("x");
    EXPECT_EQ(search.text(), "x");
}

TEST(TextBox, AUserCannotTypeIntoADisabledBox) {
    ScopedDesktop desk;
    Form form("QMAppointment");
    auto& subject = form.add<TextBox>("Subj__Txt");
    subject.setEnabled(false);

    // Only the user is refused by a disabled box; the program can still set its text.
    EXPECT_THROW(subject.type("x"), UserFailure);
    subject.setText("from the program");
    EXPECT_EQ(subject.text(), "from the program");
}

}  // namespace
}  // namespace ui
