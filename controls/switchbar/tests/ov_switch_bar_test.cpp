// The switch bar on a window, clicked by the scripted user: its layout at every width, the
// arrows, RaiseClick, and the clicks and loads the macros of the base project hear.
#include "controls/switchbar/ov_switch_bar.h"

#include "macrohost/apc_integration.h"
#include "macrohost/class_ids.h"
#include "platform/runtime/convert.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "testkit/scripted_desktop.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>

#include <fstream>

namespace switchbar {
namespace {

using runtime::Variant;

// Each test gets a fresh form holding one bar, a temporary installation and a scripted user. Every
// Click the bar raises is recorded in clicks.
class SwitchBar : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the macro host classes anew each time, because one test replaces the
        // integration factory.
        macrohost::registerMacroHostClasses();
        host.show();
    }
    void TearDown() override { host.unload(); }

    // The base project of the installation, opened as the sales application opens it.
    void macros(const std::string& code) {
        // Writes the code under a project header line into the base project file, then initialises
        // the application and opens that project. This puts the macros in place before any bar is
        // initialised.
        std::filesystem::create_directories(macrohost::APCIntegration::baseProjectFile().parent_path());
        std::ofstream(macrohost::APCIntegration::baseProjectFile()) << "-- Project: VizidAvivaBase\n" << code;
        application->Initialise(nullptr, 0);
        application->OpenBaseProject();
    }
    void fill(int switches, bool serverObject = false) {
        // The mode flag is set before InitialiseControl, so the switches go into the list that
        // mode picks; codes run S0, S1 and so on.
        bar.bUseServerObject = serverObject;
        bar.InitialiseControl();
        for (int i = 0; i < switches; ++i) {
            bar.Switches()->Add(Variant("S" + std::to_string(i)), "Switch " + std::to_string(i), "", "");
        }
        bar.Display();
    }
    // Left edges of the visible switches; the arrows' visibility.
    std::vector<double> shown() const {
        std::vector<double> lefts;
        for (int i = 0; i < bar.labelCount(); ++i) {
            if (bar.switchLabel(i).visible()) lefts.push_back(bar.switchLabel(i).left());
        }
        return lefts;
    }
    std::vector<std::string> heard() {
        // Drains the recorded clicks and marks those raised with cancel set.
        std::vector<std::string> seen;
        for (const auto& [code, cancel] : clicks) seen.push_back(code + (cancel ? " cancelled" : ""));
        clicks.clear();
        return seen;
    }

    testkit::TempInstallation installation;
    testkit::ScriptedDesktop desktop;
    std::shared_ptr<macrohost::APCIntegration> application = std::make_shared<macrohost::APCIntegration>();
    ui::Form host{"Host"};
    OVSwitchBar& bar = host.add<OVSwitchBar>("OVSwitchBar1");
    std::vector<std::pair<std::string, bool>> clicks;
    runtime::Connection clicked =
        bar.Click.connect([this](Variant& code, bool& cancel) { clicks.emplace_back(runtime::toText(code), cancel); });
};

TEST_F(SwitchBar, ANarrowBarBecomes2700TwipsWide) {
    // Both widths are at or below 2700, so the resize lays out the narrow bar: width clamped to
    // 2700 and the right arrow at 2420.
    for (const double width : {1000.0, 2700.0}) {
        bar.move(0, 0, width, 600);
        EXPECT_EQ(bar.width(), 2700);
        EXPECT_EQ(bar.nextArrow().left(), 2420);
    }
}

TEST_F(SwitchBar, FewerSwitchesAreCentredAndMoreGetArrowsWithTheSpareRoomSpread) {
    const struct {
        int switches;
        std::vector<double> lefts;
        bool arrows;
    } cases[] = {
        // 4800 twips hold three switches of 1000 with 100 between them and the arrows.
        {2, {1150, 2250}, false},
        {3, {340, 1440, 2540}, false},
        {5, {530, 1820, 3110}, true},
    };
    // Capacity at 4800 is 3. Two switches are laid at 340 and 1440 and centred by 810; three fill
    // the row from 340 with no shift; five overflow, so the first three are spread by a factor of
    // 190. Each case starts from an empty list, because fill always adds to the same own list.
    for (const auto& c : cases) {
        fill(c.switches);
        EXPECT_EQ(shown(), c.lefts) << c.switches;
        EXPECT_EQ(bar.previousArrow().visible(), c.arrows);
        EXPECT_EQ(bar.nextArrow().visible(), c.arrows);
        EXPECT_EQ(bar.height(), 500);
        while (bar.Switches()->Count() > 0) bar.Switches()->Remove(1);
    }
    // Values left by the five-switch case: 760 of spare room split into four gaps, and the right
    // arrow at 4800-400.
    EXPECT_EQ(bar.iCorrectionFactor, 190);
    EXPECT_EQ(bar.nextArrow().left(), 4400);
    // Scrolling moves the window one switch at a time and stops at either end.
    fill(5);
    const std::vector<std::string> firstShown = {"Switch 0", "Switch 1", "Switch 2"};
    const auto captions = [&] {
        std::vector<std::string> visible;
        for (int i = 0; i < bar.labelCount(); ++i) {
            if (bar.switchLabel(i).visible()) visible.push_back(bar.switchLabel(i).caption());
        }
        return visible;
    };
    EXPECT_EQ(captions(), firstShown);
    // The third click finds the last switch already shown and does nothing, so the window stops at
    // switches 2 to 4.
    for (int i = 0; i < 3; ++i) bar.nextArrow().click();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Switch 2", "Switch 3", "Switch 4"}));
    // A scrolled window is spread exactly as the first one was.
    EXPECT_EQ(shown(), (std::vector<double>{530, 1820, 3110}));
    bar.previousArrow().click();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Switch 1", "Switch 2", "Switch 3"}));
}

TEST_F(SwitchBar, ADuplicateOrUnusableCodeLeavesTheSwitchesUnchanged) {
    bar.InitialiseControl();
    auto& own = *bar.Switches();
    EXPECT_TRUE(own.Add(Variant("ACC"), "Accounts", "", ""));
    // Codes match without regard to case, so "acc" duplicates "ACC"; an empty text, a number and
    // an empty Variant can't be keys.
    for (const Variant& code : {Variant("acc"), Variant(""), Variant(7), Variant()}) {
        EXPECT_EQ(own.Add(code, "Other", "", ""), nullptr) << runtime::toText(code);
    }
    EXPECT_EQ(own.Count(), 1);
    // The bar's own Add takes the tool tip before the action; the macros' list the action first.
    std::vector<Variant> byName{Variant("ACT"), Variant("Activities"), Variant("tip"), Variant("action")};
    // Invoke goes through the list's member table, so this checks the argument order a script
    // sees.
    own.invoke("Add", byName);
    EXPECT_EQ(own.Item("act")->sToolTipText(), "tip");
    bar.bUseServerObject = true;
    // Initialising again in server-object mode swaps in the served list, which starts empty.
    bar.InitialiseControl();
    EXPECT_EQ(bar.Switches()->Count(), 0) << "a list of its own";
    bar.Switches()->invoke("Add", byName);
    // The same arguments in macro host order, so "tip" lands in the action.
    EXPECT_EQ(bar.Switches()->Item("ACT")->sAction(), "tip");
}

TEST_F(SwitchBar, RaiseClickFindsTheSwitchByIndexOrByKeyInAnyCase) {
    fill(3);
    const struct {
        std::optional<std::int16_t> index;
        std::optional<Variant> key;
        std::vector<std::string> clicked;
        bool box;
    } cases[] = {
        {std::nullopt, std::nullopt, {}, true},
        {0, std::nullopt, {}, true},
        {2, std::nullopt, {"S2"}, false},
        {0, Variant("s1"), {"S1"}, false},
        {std::nullopt, Variant("S0"), {"S0"}, false},
        {-1, std::nullopt, {}, false},
        {0, Variant("nowhere"), {}, false},
        {7, std::nullopt, {}, false},
    };
    // With no key, index 0 or no index at all shows the box. A key given with index 0 or no index
    // matches in any case. A negative index, an unknown key or an index past the three labels
    // clicks nothing and shows no box.
    for (const auto& c : cases) {
        // The scripted user is told to expect the box and answer OK before the call that shows it.
        if (c.box) desktop.user().expectBox(ui::ScriptedUser::Box{.text = "No parameter passed", .answer = ui::vbOK, .caption = {}, .buttons = ui::vbOKOnly});
        bar.RaiseClick(c.index, c.key);
        EXPECT_EQ(heard(), c.clicked);
    }
    std::vector<Variant> none;
    desktop.user().expectBox("No parameter passed", ui::vbOK);
    // A script call with no arguments reaches RaiseClick through the member table with both
    // defaults.
    bar.invoke("RaiseClick", none);
}

TEST_F(SwitchBar, AUsersClickChoosesTheSwitchAndReachesTheMacroHostInBothModes) {
    // The general handler records each click, asks for a new control named Extra only for S1, and
    // returns true, which the bar reports as a cancelled click. The events handler only records.
    macros("-- Module: GeneralObjects\n"
           "function OnSwitchBarClick(vSwitchID, bCancelDefault, TheNewControl)\n"
           "  GeneralObjects.sTag = GeneralObjects.sTag .. 'general ' .. vSwitchID .. ';'\n"
           "  TheNewControl.sControlName = 'Extra'\n"
           "  TheNewControl.bLoadNewControl = vSwitchID == 'S1'\n"
           "  return true\n"
           "end\n"
           "-- Module: EventOrvakItems\n"
           "function Click(sKey) GeneralObjects.sTag = GeneralObjects.sTag .. 'events ' .. sKey .. ';' end\n");
    const auto general = application->GeneralDocument();
    std::vector<std::string> newControls;
    runtime::Connection added = bar.NewControl.connect([&](const Variant& info) {
        newControls.push_back(runtime::toText(info.asObject()->getProperty("sControlName")));
    });
    for (const bool serverObject : {false, true}) {
        general->sTag.clear();
        newControls.clear();
        // Server-object mode starts with no switches, then adds S0 and S1 to the served list and
        // refreshes, so label 1 is S1 in both modes.
        fill(serverObject ? 0 : 3, serverObject);
        if (serverObject) {
            for (const char* code : {"S0", "S1"}) bar.Switches()->Add(Variant(code), code, "", "");
            bar.RefreshSwitches();
        }
        bar.Chosenfontbold = true;
        bar.switchLabel(1).click();
        EXPECT_EQ(heard(), std::vector<std::string>{"S1 cancelled"});
        // The events object is raised only in server-object mode, and before the general document.
        EXPECT_EQ(general->sTag, serverObject ? "events S1;general S1;" : "general S1;");
        // Only the general handler asks for a new control, so NewControl fires once in each mode.
        EXPECT_EQ(newControls, std::vector<std::string>{"Extra"});
        EXPECT_EQ(bar.chosen(), 1);
        EXPECT_EQ(bar.switchLabel(1).backColor(), bar.SwitchChosencolor);
        EXPECT_TRUE(bar.switchLabel(1).font().bold);
        // The cancelled click is still chosen, and the other labels keep their normal look.
        EXPECT_EQ(bar.switchLabel(0).backColor(), bar.SwitchBackcolor());
    }
}

TEST_F(SwitchBar, TheSwitchUnderTheMouseIsHighlightedUnlessChosenOrJustClicked) {
    fill(3);
    bar.setSwitchFontunderline(true);
    const auto look = [&](int index) {
        const ui::Label& label = bar.switchLabel(index);
        return std::tuple{label.backColor(), label.foreColor(), label.font().underline};
    };
    const auto normal = std::tuple{bar.SwitchBackcolor(), bar.SwitchForeColor(), false};
    const auto highlighted = std::tuple{bar.SwitchHighlight, bar.SwitchHighlighttext, true};
    const auto chosen = std::tuple{bar.SwitchChosencolor, bar.SwitchChosentextcolor, false};
    bar.mouseOverSwitch(0);
    EXPECT_EQ(look(0), highlighted);
    // Hovering moves the highlight, and the label the mouse left goes back to normal.
    bar.mouseOverSwitch(1);
    EXPECT_EQ(look(0), normal);
    EXPECT_EQ(look(1), highlighted);
    // RaiseClick chooses label 2 and marks the click as fresh, so hovers are ignored until the
    // mouse crosses the background.
    bar.RaiseClick(2);
    bar.mouseOverSwitch(0);
    EXPECT_EQ(look(0), normal) << "nothing while the click is fresh";
    bar.mouseOverBackground();
    bar.mouseOverSwitch(2);
    // The chosen label keeps its chosen look under the mouse.
    EXPECT_EQ(look(2), chosen);
    bar.mouseOverSwitch(0);
    EXPECT_EQ(look(0), highlighted);
    EXPECT_EQ(look(2), chosen);
    bar.mouseOverBackground();
    // Crossing the background restores the last-hovered label.
    EXPECT_EQ(look(0), normal);
    // The refresh applies the transparent style to every label, so a highlighted switch keeps the
    // bar's back colour.
    bar.setSwitchBackstyle(orvkTransparent);
    bar.RefreshSwitches();
    bar.mouseOverSwitch(1);
    EXPECT_EQ(look(1), (std::tuple{bar.BackColor(), bar.SwitchHighlighttext, true})) << "only the text changes";
}

TEST_F(SwitchBar, SwitchesAMacroAddsDuringDisplayAppearAtTheNextRefresh) {
    macros("-- Module: GeneralObjects\n"
           "function OnSwitchBarLoad(TheSwitches, TheEventSwitches, TheControl, sThisScreen)\n"
           "  TheSwitches:Add('MACRO', 'From a macro', 'act', 'tip')\n"
           "end\n");
    fill(1, true);
    // The load event runs after the labels are built, so the macro's switch is in the list but has
    // no label yet.
    EXPECT_EQ(bar.Switches()->Count(), 2);
    EXPECT_EQ(bar.labelCount(), 1);
    bar.RefreshSwitches();
    // A refresh builds a label for it, with its caption and with its code as the tag.
    ASSERT_EQ(bar.labelCount(), 2);
    EXPECT_EQ(bar.switchLabel(1).caption(), "From a macro");
    EXPECT_EQ(bar.switchLabel(1).tag(), "MACRO");
}

TEST_F(SwitchBar, AFailingMacroOrNoMacroHostLeavesAPlainSelector) {
    macros("-- Module: GeneralObjects\n"
           "function OnSwitchBarLoad() while true do end end\n"
           "function OnSwitchBarClick() error('broken') end\n");
    // A load handler that never returns and a click handler that raises an error are passed over;
    // the click still reaches Click, not cancelled.
    fill(2, true);
    bar.switchLabel(0).click();
    EXPECT_EQ(heard(), std::vector<std::string>{"S0"});

    // A factory that gives no integration leaves the second bar with no macro host at all; the key
    // match still works in any case.
    runtime::registry().registerClass(macrohost::APCIntegrationClassId, [] { return nullptr; });
    OVSwitchBar& alone = host.add<OVSwitchBar>("OVSwitchBar2");
    alone.InitialiseControl();
    alone.Switches()->Add(Variant("ONLY"), "Only", "", "");
    alone.Display();
    bool heardAlone = false;
    runtime::Connection c = alone.Click.connect([&](Variant&, bool&) { heardAlone = true; });
    alone.RaiseClick(0, Variant("only"));
    EXPECT_TRUE(heardAlone);
    // Puts the real macro host classes back.
    macrohost::registerMacroHostClasses();
}

}  // namespace
}  // namespace switchbar
