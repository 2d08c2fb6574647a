/*
 * Tests that every control kind reports its type name and exposes its properties by name, and that
 * forms find controls by name ignoring case and by array index. A parameterised test runs once per
 * Kind: it places a control named "Ctl", round-trips one property of that kind, then round-trips
 * the common properties. The other tests check the error codes for unknown members, missing or
 * duplicate controls and wrong types. They also check how run-time array elements copy element 0,
 * how placed controls take the form's font, and the tag and tooltip texts carried by tabs, toolbar
 * buttons and column headers.
 */
#include "platform/ui/toolkit.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ui {
namespace {

using runtime::Variant;

using testkit::errorOf;

// One parameter row: how to place the control, the type name it must report, and a property with a
// value that must read back equal. For TabStrip, Toolbar and ListView the property given is a
// common one.
struct Kind {
    std::function<Control&(Form&)> place;
    std::string typeName;
    std::string property;   // one of its own, besides the common ones
    Variant value;
};

// Lets gtest print a failing parameter as its type name.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.typeName; }

class ControlByName : public testing::TestWithParam<Kind> {};

TEST_P(ControlByName, AnswersToItsTypeNameAndItsPropertiesByName) {
    ScopedDesktop desk;
    Form form("Form1");
    Control& control = GetParam().place(form);

    EXPECT_EQ(control.typeName(), GetParam().typeName);
    control.setProperty(GetParam().property, GetParam().value);
    EXPECT_EQ(control.getProperty(GetParam().property), GetParam().value);
    // Every kind must accept these common properties; streaming the name labels which one failed.
    for (const auto& [name, value] : std::vector<std::pair<std::string, Variant>>{
             {"Tag", "12"}, {"ToolTipText", "13"}, {"Enabled", false}, {"Visible", false}, {"FontName", "Tahoma"}}) {
        control.setProperty(name, value);
        EXPECT_EQ(control.getProperty(name), value) << name;
    }
    // Property names are matched ignoring case, and "name" returns the name given when the control
    // was placed.
    EXPECT_EQ(control.getProperty("name"), Variant("Ctl"));
}

// Returns a placer that adds a T named "Ctl", the name the test checks at the end.
template <class T>
std::function<Control&(Form&)> placed() {
    return [](Form& form) -> Control& { return form.add<T>("Ctl"); };
}

// Each instance is named after its typeName, which is unique across the list, as gtest requires of
// parameter names.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ControlByName,
    testing::Values(Kind{placed<Label>(), "Label", "Caption", "Search by"},
                    Kind{placed<TextBox>(), "TextBox", "Text", "Acme"},
                    Kind{placed<ComboBox>(), "ComboBox", "Style", vbComboDropdownList},
                    Kind{placed<ListBox>(), "ListBox", "ListIndex", -1},
                    Kind{placed<CheckBox>(), "CheckBox", "Value", vbChecked},
                    Kind{placed<OptionButton>(), "OptionButton", "Value", true},
                    Kind{placed<CommandButton>(), "CommandButton", "Caption", "&OK"},
                    Kind{placed<Frame>(), "Frame", "Caption", "File details"},
                    Kind{placed<PictureBox>(), "PictureBox", "Picture", "splash.bmp"},
                    Kind{placed<Image>(), "Image", "Stretch", true},
                    Kind{placed<Line>(), "Line", "X2", 2760.0},
                    Kind{placed<Timer>(), "Timer", "Interval", 5000},
                    Kind{placed<SSPanel>(), "SSPanel", "FloodPercent", 45},
                    Kind{placed<DTPicker>(), "DTPicker", "Value", runtime::DateValue{37615}},
                    Kind{placed<MSFlexGrid>(), "MSFlexGrid", "Rows", 9},
                    Kind{placed<CommonDialog>(), "CommonDialog", "FileName", "Offer.doc"},
                    Kind{placed<Menu>(), "Menu", "Caption", "32"},
                    Kind{placed<TabStrip>(), "TabStrip", "Tag", "4"},
                    Kind{placed<Toolbar>(), "Toolbar", "ToolTipText", "5"},
                    Kind{placed<ListView>(), "ListView", "Tag", "6"}),
    [](const testing::TestParamInfo<Kind>& info) { return info.param.typeName; });

TEST(ControlByName, AMemberAKindDoesNotHaveRaises438) {
    ScopedDesktop desk;
    Form form("SearchFrm");
    auto& search = form.add<TextBox>("Srch__Txt");
    // A TextBox has neither Caption nor FloodPercent, so both setting and getting an unknown
    // member raise NotSupported.
    EXPECT_EQ(errorOf([&] { search.setProperty("Caption", "1"); }), runtime::err::NotSupported);
    EXPECT_EQ(errorOf([&] { search.getProperty("FloodPercent"); }), runtime::err::NotSupported);
}

TEST(Form, FindsControlsByNameAndArraysByIndex) {
    ScopedDesktop desk;
    Form form("Associate");
    auto& path = form.add<TextBox>("Asft__Txt");
    auto& size0 = form.addElement<Label>("Size__Lbl", 0);
    auto& size1 = form.addElement<Label>("Size__Lbl", 1);

    // Lookup ignores case, an index selects an array element, and controls() lists the controls in
    // the order they were added.
    EXPECT_EQ(&form.control("ASFT__TXT"), &path);
    EXPECT_EQ(&form.control("size__lbl", 1), &size1);
    EXPECT_EQ(form.get<Label>("Size__Lbl", 0).index(), 0);
    EXPECT_EQ(form.controls(), (std::vector<Control*>{&path, &size0, &size1}));
    // A missing name and a missing index raise different errors.
    EXPECT_EQ(errorOf([&] { form.control("Name__Lbl"); }), err::ControlNotFound);
    EXPECT_EQ(errorOf([&] { form.control("Size__Lbl", 2); }), err::ControlArrayElementMissing);
    // get<T> on a control of another type raises TypeMismatch, and adding a name that differs only
    // in case raises AlreadyLoaded.
    EXPECT_EQ(errorOf([&] { form.get<Label>("Asft__Txt"); }), runtime::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { form.add<Label>("asft__txt"); }), err::AlreadyLoaded);
}

TEST(Form, LoadsArrayElementsAtRunTimeLikeTheLowestOne) {
    ScopedDesktop desk;
    Form form("OVSwitchBar");
    auto& first = form.addElement<Label>("Swit__Lbl", 0);
    first.setWidth(1095);
    first.setTag("ALL");
    first.setFont(Font{"Tahoma", 8, false, false, false});

    // The new element takes element 0's width and font but starts hidden.
    auto& second = form.loadElement<Label>("Swit__Lbl", 1);
    EXPECT_FALSE(second.visible());
    EXPECT_EQ(second.width(), 1095);
    EXPECT_EQ(second.font().name, "Tahoma");
    EXPECT_EQ(form.elements("Swit__Lbl"), (std::vector<Control*>{&first, &second}));

    // A run-time element can be unloaded, after which find returns null; the design-time element 0
    // cannot.
    form.unloadElement("Swit__Lbl", 1);
    EXPECT_EQ(form.find("Swit__Lbl", 1), nullptr);
    EXPECT_EQ(errorOf([&] { form.unloadElement("Swit__Lbl", 0); }), err::CannotUnloadDesignControl);
}

TEST(Form, ControlsTakeTheWindowsFontWhenPlaced) {
    ScopedDesktop desk;
    Form form("SearchFrm");
    // A font set on the form before add() is given to the new label, and the form reports it
    // through FontName.
    form.setFont(Font{"Tahoma", 8, false, false, false});
    auto& label = form.add<Label>("Scrn__Lbl");
    EXPECT_EQ(label.font().name, "Tahoma");
    EXPECT_EQ(form.getProperty("FontName"), Variant("Tahoma"));
}

TEST(Localising, TabsButtonsAndColumnHeadersCarryTheirTexts) {
    ScopedDesktop desk;
    Form form("FrmActivityList");
    auto& tabs = form.add<TabStrip>("Tabs");
    // addTab, addButton and addColumnHeader return entries whose tag or toolTipText can be set
    // directly. The collections are read back 1-based, so tab(2) of one tab is out of range.
    tabs.addTab("General", "gen").tag = "19";
    auto& toolbar = form.add<Toolbar>("Tool__Bar");
    toolbar.addButton("new").toolTipText = "32";
    auto& list = form.add<ListView>("List__Lvw");
    list.addColumnHeader("Name").tag = "37";
    int pressed = 0;
    auto counted = toolbar.onButtonClick.connect([&](ToolbarButton& button) { pressed += button.key == "new"; });

    EXPECT_EQ(tabs.tab(1).tag, "19");
    EXPECT_EQ(toolbar.button(1).toolTipText, "32");
    EXPECT_EQ(list.columnHeader(1).tag, "37");
    EXPECT_EQ(errorOf([&] { tabs.tab(2); }), runtime::err::SubscriptOutOfRange);
    // Button keys and tab captions are matched ignoring case. Only the toolbar click adds to
    // pressed, and choosing the tab makes index 1 selected.
    toolbar.clickButton("NEW");
    tabs.chooseTab("general");
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(tabs.selectedIndex(), 1);
}

}  // namespace
}  // namespace ui
