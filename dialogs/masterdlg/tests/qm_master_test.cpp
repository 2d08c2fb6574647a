// The master data window as a person uses it, through the scripted user: the list shown, entries
// added and renamed, the mandatory description, cancel, and what reaches QMCONTROL.
#include "common/tests/foundation_fixture.h"
#include "db/sql_text.h"
#include "dialogs/masterdlg/qm_master.h"
#include "platform/runtime/convert.h"
#include "platform/ui/buttons.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace masterdlg {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;   // code, value

// Each test writes a configuration and creates a fresh database before any window runs.
class MasterTest : public common::testing::FoundationTest {
protected:
    void SetUp() override {
        writeConfiguration("[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n");
        database = createDatabase();
    }
    void addEntry(const std::string& type, const std::string& code, const std::string& value) {
        database->Execute("insert into QMCONTROL (TYPE, CODE, [Value]) values (" + db::sqlText(type) + ", " +
                          db::sqlText(code) + ", " + db::sqlText(value) + ")");
    }
    // Orders by CODE as text, so "1001" sorts before "900".
    Rows entries(const std::string& type) {
        Rows rows;
        auto set = database->CreateSnapshot("select * from QMCONTROL where TYPE = " + db::sqlText(type) + " order by CODE");
        for (; !set->Eof(); set->MoveNext()) {
            rows.emplace_back(runtime::textOrEmpty((*set)["CODE"].Value()), runtime::textOrEmpty((*set)["Value"].Value()));
        }
        return rows;
    }
    // Runs the window of a list with the person's actions in it, the database handed in.
    void inWindow(int type, const std::function<void(ui::Form&)>& action) {
        // The action runs when the named form appears, and Load blocks until that action closes
        // it. Because IsDbPassed is set, the handed-in database must still be open after
        // UnloadForms.
        desktop.user().expectWindow("FrmQMMaster", action);
        QMMaster master;
        master.setIsDbPassed(true);
        master.setDaoDatabase(database);
        master.setQMType(type);
        EXPECT_TRUE(master.Load().isEmpty());
        master.UnloadForms();
        EXPECT_TRUE(database->IsOpen());
    }
    static ui::MSFlexGrid& grid(ui::Form& w) { return w.get<ui::MSFlexGrid>("Mast__Grd"); }
    static ui::CommandButton& button(ui::Form& w, const char* name) { return w.get<ui::CommandButton>(name); }
    static ui::TextBox& box(ui::Form& w) { return w.get<ui::TextBox>("Desc__Txt"); }
    // Skips header row 0. The order is the grid's, which fill sorts by Value.
    static std::vector<std::string> shown(ui::Form& w) {
        std::vector<std::string> texts;
        for (int row = 1; row < grid(w).rows(); ++row) texts.push_back(grid(w).textMatrix(row, 1));
        return texts;
    }
    // Clears the box with select-all then Backspace, then types key by key so the box's key filter
    // applies.
    static void type(ui::Form& w, const std::string& text) {
        box(w).selectAll();
        box(w).pressKey(ui::vbKeyBack);
        box(w).type(text);
    }

    dao::DatabasePtr database;
};

// Empty lists leave Edit disabled because selectRow(1) finds no data row.
TEST_F(MasterTest, EachListShowsItsOwnEntriesByDescriptionUnderItsTitle) {
    addEntry("Status", "11", "Won");
    addEntry("Status", "12", "Open");
    addEntry("Currency", "13", "EUR");
    const std::pair<int, std::pair<const char*, std::vector<std::string>>> cases[] = {
        {QMStatus, {"Activity Status", {"Open", "Won"}}},
        {QMAppointment, {"Type of Appointment", {}}},
        {QMCurrency, {"Currency type", {"EUR"}}},
        {QMExpense, {"Expense type", {}}},
    };
    for (const auto& [listType, expected] : cases) {
        inWindow(listType, [&](ui::Form& w) {
            EXPECT_EQ(w.caption(), expected.first);
            EXPECT_EQ(grid(w).textMatrix(0, 1), expected.first);
            EXPECT_EQ(shown(w), expected.second);
            EXPECT_EQ(button(w, "Edit__Cmd").enabled(), !expected.second.empty()) << expected.first;
            EXPECT_FALSE(box(w).visible());
            EXPECT_EQ(button(w, "Clos__Cmd").caption(), "&Close");
            button(w, "Clos__Cmd").click();
        });
    }
}

// "  Taxi " is trimmed to "Taxi" on save. The second "Hotel" gets a new code because New clears
// code_ before saving.
TEST_F(MasterTest, NewAddsARowWithAFreshCodeEvenForADescriptionThatExists) {
    addEntry("Expense", "900", "Hotel");
    inWindow(QMExpense, [&](ui::Form& w) {
        for (const char* text : {"  Taxi ", "Hotel"}) {
            button(w, "Newc__Cmd").click();
            EXPECT_FALSE(grid(w).visible());
            EXPECT_EQ(button(w, "Clos__Cmd").caption(), "&Cancel");
            EXPECT_EQ(box(w).text(), "");
            type(w, text);
            // In edit state OK is the default button, so Enter saves.
            w.pressEnter();
            EXPECT_TRUE(grid(w).visible());
            EXPECT_EQ(button(w, "Clos__Cmd").caption(), "&Close");
        }
        EXPECT_EQ(shown(w), (std::vector<std::string>{"Hotel", "Hotel", "Taxi"}));
        button(w, "Clos__Cmd").click();
    });
    // With this fixture newUniqueCode gives 1001 and then 1002. Row 900 is untouched.
    EXPECT_EQ(entries("Expense"), (Rows{{"1001", "Taxi"}, {"1002", "Hotel"}, {"900", "Hotel"}}));
}

TEST_F(MasterTest, EditRenamesTheSelectedEntryAndKeepsItsCode) {
    addEntry("Appointment", "21", "Call");
    addEntry("Appointment", "22", "Visit");
    inWindow(QMAppointment, [&](ui::Form& w) {
        // Row 2 is "Visit" because the grid is ordered by Value.
        grid(w).clickCell(2, 1);
        button(w, "Edit__Cmd").click();
        EXPECT_EQ(box(w).text(), "Visit");
        type(w, "Site visit");
        button(w, "Okay__Cmd").click();
        EXPECT_FALSE(button(w, "Edit__Cmd").enabled());
        button(w, "Clos__Cmd").click();
    });
    EXPECT_EQ(entries("Appointment"), (Rows{{"21", "Call"}, {"22", "Site visit"}}));
}

TEST_F(MasterTest, EnterInTheGridEditsTheRowUnderTheCursor) {
    addEntry("Status", "31", "Lost");
    addEntry("Status", "32", "Open");
    inWindow(QMStatus, [&](ui::Form& w) {
        // moveTo only moves the cursor; the Enter handler then selects that row and starts
        // editing.
        grid(w).moveTo(2, 1);
        grid(w).pressKey(ui::vbKeyReturn);
        EXPECT_EQ(box(w).text(), "Open");
        type(w, "Pending");
        w.pressEnter();
        button(w, "Clos__Cmd").click();
    });
    EXPECT_EQ(entries("Status"), (Rows{{"31", "Lost"}, {"32", "Pending"}}));
}

// Close is clicked twice: first as Cancel to leave edit state, then as Close to unload.
TEST_F(MasterTest, ABlankDescriptionIsRefusedAndTheWindowStaysInEditMode) {
    inWindow(QMCurrency, [&](ui::Form& w) {
        button(w, "Newc__Cmd").click();
        type(w, "   ");
        desktop.user().expectBox({.text = "Entry of Description is mandatory", .answer = ui::vbOK,
                                  .caption = "Quillmark", .buttons = ui::vbOKOnly});
        button(w, "Okay__Cmd").click();
        EXPECT_TRUE(box(w).visible());
        EXPECT_TRUE(box(w).hasFocus());
        button(w, "Clos__Cmd").click();
        button(w, "Clos__Cmd").click();
    });
    EXPECT_TRUE(entries("Currency").empty());
}

// Escape reaches Cancel because startEditing made that button the cancel button.
TEST_F(MasterTest, CancelAfterTypingWritesNothingAndTheBoxRefusesQuotesAndBars) {
    addEntry("Currency", "41", "USD");
    inWindow(QMCurrency, [&](ui::Form& w) {
        button(w, "Edit__Cmd").click();
        type(w, "U'S\"D|X");
        EXPECT_EQ(box(w).text(), "USDX");
        w.pressEscape();
        EXPECT_TRUE(grid(w).visible());
        EXPECT_FALSE(button(w, "Edit__Cmd").enabled());
        EXPECT_EQ(button(w, "Clos__Cmd").caption(), "&Close");
        button(w, "Clos__Cmd").click();
    });
    EXPECT_EQ(entries("Currency"), (Rows{{"41", "USD"}}));
}

// Without IsDbPassed the component gets its database through database_.load(). The grid still
// shows the row written before the test's database was closed.
TEST_F(MasterTest, WithoutAHandedInDatabaseTheComponentOpensAndClosesItsOwn) {
    addEntry("Status", "51", "Open");
    database->Close();
    desktop.user().expectWindow("FrmQMMaster", [&](ui::Form& w) {
        EXPECT_EQ(shown(w), (std::vector<std::string>{"Open"}));
        w.close();
    });
    QMMaster master;
    master.setQMType(QMStatus);
    master.Load();
    master.UnloadForms();
}

}  // namespace
}  // namespace masterdlg
