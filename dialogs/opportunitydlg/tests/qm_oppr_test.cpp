// "Create opportunity" as a person uses it, through the scripted user: what the window offers, the
// rules of its boxes, the refusals, and the row it adds to QMOPPORTUNITY.
#include "common/code_generator.h"
#include "common/list_entries.h"
#include "common/tests/foundation_fixture.h"
#include "controls/namectl/qm_name.h"
#include "db/sql_text.h"
#include "dialogs/masterdlg/qm_master.h"
#include "dialogs/opportunitydlg/qm_oppr.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace opportunitydlg {
namespace {

// Every test has the account 500 "O'Neil Ltd" and the currencies USD and EUR, coded "9USD" and
// "9EUR". The master and search classes are registered for the "..." button and the picker.
class OpportunityTest : public common::testing::FoundationTest {
protected:
    void SetUp() override {
        writeConfiguration("[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n");
        database = createDatabase();
        masterdlg::registerMasterClass();
        searchdlg::registerSearchEngineClass();
        database->Execute("insert into QMACCOUNT (AccountId, Account, IsSynchronised) values ('500', 'O''Neil Ltd', '1')");
        // USD is inserted first, yet EUR is listed first because the window orders the currencies
        // by value.
        for (const char* currency : {"USD", "EUR"}) {
            database->Execute("insert into QMCONTROL (TYPE, CODE, [Value]) values ('Currency', " +
                              db::sqlText(std::string("9") + currency) + ", " + db::sqlText(currency) + ")");
        }
    }
    // The window for the account (none: the picker is left to the person), the database handed in.
    void inWindow(const std::function<void(ui::Form&)>& action, const std::string& account = "O'Neil Ltd",
                  const std::string& id = "500") {
        // The actions are queued before Load, because Load returns only when the window closes.
        desktop.user().expectWindow("Create opportunity", action);
        QMOppr dialog;
        dialog.setIsDbPassed(true);
        dialog.setDaoDatabase(database);
        dialog.setQMID(id);
        dialog.setQMName(account);
        dialog.Load();
        // UnloadForms must leave the handed-in database open.
        dialog.UnloadForms();
        EXPECT_TRUE(database->IsOpen());
    }
    static ui::TextBox& box(ui::Form& w, const char* name) { return w.get<ui::TextBox>(name); }
    static ui::ComboBox& list(ui::Form& w, const char* name) { return w.get<ui::ComboBox>(name); }
    static namectl::QMName& picker(ui::Form& w) { return w.get<namectl::QMName>("QMName__Txt"); }
    static void ok(ui::Form& w) { w.get<ui::CommandButton>("Okay__Cmd").click(); }
    // Entries carry padding and a code after their text, so each is matched by its start. "USD"
    // selects "USD" plus blanks plus "9USD", and a missing entry fails the test.
    static void choose(ui::ComboBox& combo, const std::string& start) {
        for (int i = 0; i < combo.listCount(); ++i) {
            if (combo.list(i).starts_with(start)) return combo.setListIndex(i);
        }
        FAIL() << start;
    }
    // Only the first record is read, and an empty table gives an empty vector.
    std::vector<std::string> row(const std::string& fields) {
        std::vector<std::string> values;
        auto set = database->CreateSnapshot("select " + fields + " from QMOPPORTUNITY");
        if (set->Eof()) return values;
        for (int i = 0; i < set->Fields().Count(); ++i) values.push_back(runtime::textOrEmpty(set->Fields()[i].Value()));
        return values;
    }

    dao::DatabasePtr database;
};

TEST_F(OpportunityTest, OpensWithTheCallersAccountFixedAndTheListsFilled) {
    inWindow([&](ui::Form& w) {
        EXPECT_EQ(picker(w).nameBox().text(), "O'Neil Ltd");
        EXPECT_FALSE(picker(w).enabled());
        auto& chances = list(w, "Prob__Com");
        ASSERT_EQ(chances.listCount(), 10);
        EXPECT_EQ(chances.list(0), "10 %");
        EXPECT_EQ(chances.list(9), "100 %");
        auto& currencies = list(w, "Curr__Com");
        ASSERT_EQ(currencies.listCount(), 2);
        EXPECT_EQ(currencies.list(0), "EUR" + std::string(97, ' ') + "9EUR");
        w.get<ui::CommandButton>("Canc__Cmd").click();
    });
    EXPECT_TRUE(row("*").empty());
}

TEST_F(OpportunityTest, SavesNameAccountChanceValueCurrencyAndNotesEndingInASpace) {
    // "1234.5" shows "1,234.50" and is stored as 1234.5. "1.2.3x" keeps only "1.23". No
    // probability and no value store 0 and 0.
    const struct {
        const char* chance;   // "" for none
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {{"100 %", "1234.5", "1,234.50", "100|1234.5"},
                 {"10 %", "1.2.3x", "1.23", "10|1.23"},
                 {"", "", "", "0|0"}};
    for (const auto& c : cases) {
        // Clearing the table between cases is needed because row reads only the first record.
        database->Execute("delete from QMOPPORTUNITY");
        inWindow([&](ui::Form& w) {
            box(w, "Oppr__Txt").type("Big \"crate\" deal");
            if (*c.chance) choose(list(w, "Prob__Com"), c.chance);
            box(w, "Valu__Txt").setFocus();
            box(w, "Valu__Txt").type(c.typed);
            // The shown value is checked only after Tab leaves the box, since it is reformatted on
            // leaving.
            if (*c.typed) {
                w.pressTab();
                EXPECT_EQ(box(w, "Valu__Txt").text(), c.shown);
            }
            choose(list(w, "Curr__Com"), "USD");
            ok(w);
        });
        const auto saved = row("Accountid, Account, Opportunityid, Opportunity, Currency, Probability, Value, Createdon, Notes, Status, Expecteddate");
        ASSERT_EQ(saved.size(), 11u) << c.chance;
        EXPECT_EQ(saved[0], "500");
        EXPECT_EQ(saved[1], "O'Neil Ltd");
        // The generated id can only be checked for its form.
        EXPECT_TRUE(common::isCode(saved[2]));
        // The quotes were swallowed as they were typed.
        EXPECT_EQ(saved[3], "Big crate deal");
        EXPECT_EQ(saved[4], "USD");
        EXPECT_EQ(saved[5] + "|" + saved[6], c.stored);
        EXPECT_EQ(saved[7], "31/12/2001");
        // The empty notes are stored as a single blank.
        EXPECT_EQ(saved[8], " ");
        // The window sets neither Status nor Expecteddate, so both read as empty.
        EXPECT_EQ(saved[9] + saved[10], "");
    }
}

// With no account given, the picker starts empty and enabled. A name of blanks is refused first
// and gets the focus back. A real name is then refused for the missing account.
TEST_F(OpportunityTest, ABlankNameOrNoAccountIsRefusedAndTheWindowStays) {
    inWindow([&](ui::Form& w) {
        box(w, "Oppr__Txt").type("   ");
        desktop.user().expectBox({.text = "Entry of Opportunity for creating an opportunity is mandatory",
                                  .answer = ui::vbOK, .caption = "Quillmark", .buttons = ui::vbOKOnly});
        ok(w);
        EXPECT_TRUE(box(w, "Oppr__Txt").hasFocus());
        box(w, "Oppr__Txt").type("Deal");
        desktop.user().expectBox({.text = "Entry of Account is mandatory while creating as opportunity",
                                  .answer = ui::vbOK, .caption = "Quillmark", .buttons = ui::vbOKOnly});
        ok(w);
        // Escape works as the Cancel button.
        w.pressEscape();
    }, "", "");
    EXPECT_TRUE(row("*").empty());
}

TEST_F(OpportunityTest, AnAccountPickedInTheWindowBringsItsCode) {
    inWindow([&](ui::Form& w) {
        EXPECT_TRUE(picker(w).enabled());
        box(w, "Oppr__Txt").type("Deal");
        picker(w).nameBox().setFocus();
        // Tab leaves the picker and starts the account search. The apostrophe is typed into the
        // picker here, not into the name box, which refuses it.
        picker(w).nameBox().type("o'n");
        w.pressTab();
        EXPECT_EQ(picker(w).qmName(), "O'Neil Ltd");
        ok(w);
    }, "", "");
    EXPECT_EQ(row("Accountid, Account"), (std::vector<std::string>{"500", "O'Neil Ltd"}));
}

// The first master session adds YEN, so the list grows to three and its last entry is chosen. The
// second session adds nothing, so the choice of YEN is kept.
TEST_F(OpportunityTest, ACurrencyAddedThroughTheButtonSelectsTheLastEntryAndNoneAddedKeepsTheChoice) {
    inWindow([&](ui::Form& w) {
        desktop.user().expectWindow("FrmQMMaster", [&](ui::Form& master) {
            master.get<ui::CommandButton>("Newc__Cmd").click();
            master.get<ui::TextBox>("Desc__Txt").type("YEN");
            master.get<ui::CommandButton>("Okay__Cmd").click();
            master.get<ui::CommandButton>("Clos__Cmd").click();
        });
        w.get<ui::CommandButton>("Curr__Cmd").click();
        auto& currencies = list(w, "Curr__Com");
        EXPECT_EQ(currencies.listCount(), 3);
        EXPECT_EQ(common::entryText(currencies.text()), "YEN");
        desktop.user().expectWindow("FrmQMMaster", [&](ui::Form& master) { master.close(); });
        w.get<ui::CommandButton>("Curr__Cmd").click();
        EXPECT_EQ(common::entryText(currencies.text()), "YEN");
        w.get<ui::CommandButton>("Canc__Cmd").click();
    });
}

}  // namespace
}  // namespace opportunitydlg
