/*
 * Tests keyboard focus: the tab order a form computes, the controls Tab skips, and the order of
 * GotFocus, LostFocus and Click events. FocusLog records the focus events of each control it
 * watches as +name and -name, and holds the connections it receives next to those entries. Picker
 * is a UserControl with one inner text box. It shows that the container gets its own focus events
 * as the focus enters and leaves its child.
 */
#include "platform/ui/toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

// Records GotFocus and LostFocus of every control it watches.
struct FocusLog {
    std::vector<std::string> entries;
    std::vector<runtime::Connection> connections;

    void watch(Control& control) {
        // The handlers capture control by reference, so each watched control must stay alive while
        // these connections can fire.
        connections.push_back(control.onGotFocus.connect([this, &control] { entries.push_back("+" + control.name()); }));
        connections.push_back(control.onLostFocus.connect([this, &control] { entries.push_back("-" + control.name()); }));
    }
};

TEST(Focus, TabMovesByTabIndexOverShownEnabledTabStopControls) {
    ScopedDesktop desk;
    Form form("SearchFrm");
    form.add<Label>("Scrn__Lbl");
    auto& type = form.add<ComboBox>("Type__Com");
    auto& disabled = form.add<TextBox>("Disabled__Txt");
    auto& hidden = form.add<TextBox>("Hidden__Txt");
    auto& noStop = form.add<CommandButton>("NoStop__Cmd");
    auto& frame = form.add<Frame>("Hidden__Frm");
    auto& inFrame = form.add<TextBox>("InFrame__Txt");
    auto& search = form.add<TextBox>("Srch__Txt");
    auto& grid = form.add<MSFlexGrid>("Sear__Grd");
    disabled.setEnabled(false);
    hidden.setVisible(false);
    noStop.setTabStop(false);
    inFrame.setContainer(&frame);
    frame.setVisible(false);
    grid.setTabIndex(0);

    // The label, the disabled box, the hidden box, the button without TabStop and the box in the
    // hidden frame are all left out, and grid comes first because its TabIndex is 0.
    EXPECT_EQ(form.focusOrder(), (std::vector<Control*>{&grid, &type, &search}));

    form.show();
    EXPECT_TRUE(grid.hasFocus());   // the first in the order gets the focus when shown
    form.pressTab();
    // Two Tabs move from grid to type to search. A third Tab wraps round to grid, and Shift+Tab
    // goes back across the wrap.
    form.pressTab();
    EXPECT_EQ(form.activeControl(), &search);
    form.pressTab();
    EXPECT_EQ(form.activeControl(), &grid);
    form.pressShiftTab();
    EXPECT_EQ(form.activeControl(), &search);

    noStop.setFocus();   // TabStop only concerns Tab
    EXPECT_TRUE(noStop.hasFocus());
    // Focusing a disabled control raises a runtime error, unlike focusing one that only lacks
    // TabStop.
    EXPECT_THROW(disabled.setFocus(), runtime::RuntimeError);
}

TEST(Focus, ClickingAButtonTakesTheFocusFromTheBoxBeforeTheClick) {
    ScopedDesktop desk;
    Form form("Associate");
    auto& name = form.add<TextBox>("Srch__Txt");
    auto& okay = form.add<CommandButton>("Okay__Cmd");
    FocusLog log;
    log.watch(name);
    log.watch(okay);
    auto clicked = okay.onClick.connect([&] { log.entries.push_back("click"); });

    form.show();
    name.type("Acme");
    okay.click();

    // The box loses the focus and the button gains it before onClick runs.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+Srch__Txt", "-Srch__Txt", "+Okay__Cmd", "click"}));
}

// A control made of a text box, as a name picker is.
class Picker : public UserControl {
public:
    Picker() : UserControl("QMName") { add<TextBox>("Name__Txt"); }
};

TEST(Focus, AUserControlSeesTheFocusEnterAndLeaveItsChildren) {
    ScopedDesktop desk;
    Form form("QMOppr");
    auto& before = form.add<TextBox>("Oppr__Txt");
    auto& picker = form.add<Picker>("QMName__Txt");
    auto& after = form.add<CommandButton>("Okay__Cmd");
    auto& inner = picker.get<TextBox>("Name__Txt");
    FocusLog log;
    log.watch(picker);
    log.watch(inner);

    // The picker itself takes no place in the order; its inner box stands between before and
    // after.
    EXPECT_EQ(form.focusOrder(), (std::vector<Control*>{&before, &inner, &after}));
    form.show();
    form.pressTab();
    form.pressTab();

    // Entering raises the picker's GotFocus before the box's, and leaving raises the two LostFocus
    // events in the reverse order.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+QMName__Txt", "+Name__Txt", "-Name__Txt", "-QMName__Txt"}));
    EXPECT_TRUE(after.hasFocus());
}

}  // namespace
}  // namespace ui
