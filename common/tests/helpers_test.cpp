// Screen texts of a window from the string table, fit-to-width and the directories.
#include "common/directories.h"
#include "common/fit_width.h"
#include "common/screen_texts.h"
#include "platform/ui/buttons.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "testkit/error_of.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

// The table runs from 1 to 37, so 0 and 38 give no text; the font name and size are entries in it
// too.
TEST(ScreenTexts, TheTableHoldsThirtySevenTexts) {
    EXPECT_EQ(screenText(1), "&Search ");
    EXPECT_EQ(screenText(13), "&OK");
    EXPECT_EQ(screenText(FontNameText), "Tahoma");
    EXPECT_EQ(screenText(FontSizeText), "8");
    EXPECT_EQ(screenText(37), "Description");
    EXPECT_EQ(screenText(0), std::nullopt);
    EXPECT_EQ(screenText(38), std::nullopt);
}

// A number in the table is replaced by its text, and which property is read depends on the control
// type. The form and label captions come from their tags. A button takes its caption from its tag
// and its tooltip from its tooltip. A menu and a text box use their own caption or tooltip. A tab
// maps its tag to its caption, column headers read their tags and toolbar buttons their tooltips.
TEST(ScreenTexts, AWindowTakesItsTextsByControlTypeAndKeepsWhatCannotBeLocalised) {
    ui::Form form("SearchFrm");
    form.setTag("36");
    auto& label = form.add<ui::Label>("Srch__Lbl");
    label.setTag("2");
    auto& notANumber = form.add<ui::Label>("Name__Lbl");
    notANumber.setCaption("Name");
    notANumber.setTag("Name");
    auto& ok = form.add<ui::CommandButton>("Ok__Cmd");
    ok.setCaption("OK");
    ok.setTag("13");
    ok.setToolTipText("0");
    auto& cancel = form.add<ui::CommandButton>("Canc__Cmd");
    cancel.setCaption("Cancel");
    cancel.setTag("0");
    cancel.setToolTipText("14");
    auto& menu = form.add<ui::Menu>("New__Mnu");
    menu.setCaption("32");
    auto& text = form.add<ui::TextBox>("Name__Txt");
    text.setTag("11");
    text.setToolTipText("18");
    auto& tabs = form.add<ui::TabStrip>("Kind__Tab");
    auto& tab = tabs.addTab("one");
    tab.tag = "19";
    tab.toolTipText = "23";
    auto& list = form.add<ui::ListView>("Rslt__Lst");
    list.addColumnHeader("col").tag = "37";
    auto& toolbar = form.add<ui::Toolbar>("Tool__Bar");
    toolbar.addButton("new").toolTipText = "32";

    localiseWindow(form);

    EXPECT_EQ(form.caption(), "Activities for");
    EXPECT_EQ(form.font().name, "Tahoma");
    EXPECT_EQ(form.font().size, 8);
    EXPECT_EQ(label.caption(), "Search by");
    // "Name" is not a number and "0" is not in the table; both are kept as they stand.
    EXPECT_EQ(notANumber.caption(), "Name");
    EXPECT_EQ(ok.caption(), "&OK");
    EXPECT_EQ(ok.toolTipText(), "0");
    EXPECT_EQ(cancel.caption(), "Cancel");
    EXPECT_EQ(cancel.toolTipText(), "&Cancel");
    EXPECT_EQ(menu.caption(), "&New");
    EXPECT_EQ(text.toolTipText(), "Subject");
    EXPECT_EQ(tabs.tab(1).caption, "Account");
    EXPECT_EQ(tabs.tab(1).toolTipText, "Contact");
    EXPECT_EQ(list.columnHeader(1).text, "Description");
    EXPECT_EQ(toolbar.button(1).toolTipText, "&New");
    // The form and every control get the table's font, Tahoma 8.
    for (ui::Control* control : form.controls()) {
        EXPECT_EQ(control->font().name, "Tahoma") << control->name();
        EXPECT_EQ(control->font().size, 8) << control->name();
    }
}

// A value, the width in characters and the expected fitted text.
struct FitCase {
    std::string name;
    runtime::Variant value;
    std::int16_t width;
    std::string fitted;
};

class FitToWidth : public ::testing::TestWithParam<FitCase> {};

// When the trimmed value is shorter than the width, it is padded with blanks to that width.
// Otherwise the untrimmed value is cut to the width. For example, " abcd" trims to four
// characters, which is not shorter than 4, so it gives " abc". A null gives all blanks, and widths
// count characters, so "Müller" at 3 gives "Mül".
TEST_P(FitToWidth, PadsTheTrimmedValueOrCutsTheValueAsGiven) {
    EXPECT_EQ(fitToWidth(GetParam().value, GetParam().width), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitToWidth,
    ::testing::Values(FitCase{"BlanksAroundArePaddedAfterTrimming", runtime::Variant(" ab "), 4, "ab  "},
                      FitCase{"LongerIsCut", runtime::Variant("abcdef"), 4, "abcd"},
                      FitCase{"TrimmedOfTheWidthGivesTheUntrimmedStart", runtime::Variant(" abcd"), 4, " abc"},
                      FitCase{"TrimmedShorterButUntrimmedLongerIsPadded", runtime::Variant("  ab  "), 4, "ab  "},
                      FitCase{"NullIsAllBlanks", runtime::Variant(runtime::NullValue{}), 3, "   "},
                      FitCase{"ANumberByItsText", runtime::Variant(12), 4, "12  "},
                      FitCase{"CharactersNotBytes", runtime::Variant("Müller"), 3, "Mül"},
                      FitCase{"ZeroWidth", runtime::Variant("ab"), 0, ""}),
    [](const auto& info) { return info.param.name; });

// A negative width raises InvalidCall rather than giving empty text.
TEST(FitToWidthArguments, ANegativeWidthIsAnInvalidCall) {
    EXPECT_EQ(testkit::errorOf([] { fitToWidth(runtime::Variant("ab"), -1); }), runtime::err::InvalidCall);
}

// Both directories end in a backslash. In hostPath, ".." above the drive root stops at that root,
// so d:\data\..\..\..\x.txt lands on D:\x.txt inside the installation.
TEST(Directories, EndInABackslashAndResolveInsideTheInstallation) {
    testkit::TempInstallation installation;
    EXPECT_EQ(systemDirectory(), "C:\\WINDOWS\\SYSTEM\\");
    EXPECT_EQ(windowsDirectory(), "C:\\WINDOWS\\");
    EXPECT_EQ(hostPath("d:\\data\\..\\..\\..\\x.txt"), installation.path("D:\\x.txt"));
}

}  // namespace
}  // namespace common
