// "Note Attachment" as a person uses it, through the scripted user: the title, the mandatory
// choice, the search window it steps back for, and the note's QMNOTES row and one history row.
#include "common/tests/foundation_fixture.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/notesdlg/qm_notes.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace notesdlg {
namespace {

using Lines = std::vector<std::string>;

// Every test starts from a database holding one account, 500 "O'Neil Ltd", and one contact, 600
// "Ann Lee". The search engine class is registered so that both the name picker and the advanced
// search window can find them.
class NotesTest : public common::testing::FoundationTest {
protected:
    void SetUp() override {
        writeConfiguration("[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n");
        database = createDatabase();
        searchdlg::registerSearchEngineClass();
        // The doubled quote is SQL quoting, so the stored name is O'Neil Ltd, which the tests type
        // and read back with a single quote.
        database->Execute("insert into QMACCOUNT (AccountId, Account, IsSynchronised) values ('500', 'O''Neil Ltd', '1')");
        database->Execute("insert into QMCONTACT (ContactId, Contact, FirstName, LastName, IsSynchronised) "
                          "values ('600', 'Ann Lee', 'Ann', 'Lee', '1')");
    }
    // The window for the note, as the add-in calls it, the database handed in.
    void inWindow(const std::string& text, const std::function<void(ui::Form&)>& action,
                  const std::string& entryId = "NOTE-1") {
        // The scripted user's actions must be queued before Load, because Load returns only when
        // the window has closed.
        desktop.user().expectWindow("Notesassociation", action);
        QMNotes dialog;
        // The database is handed in, so Unload must leave it open, as the check after it confirms.
        dialog.setIsDbPassed(true);
        dialog.setDaoDatabase(database);
        dialog.setEntryId(entryId);
        dialog.setNotes(text);
        dialog.Load();
        dialog.Unload();
        // Unload also empties the entry identifier.
        EXPECT_TRUE(dialog.entryId().empty());
        EXPECT_TRUE(database->IsOpen());
    }
    static namectl::QMName& picker(ui::Form& w) { return w.get<namectl::QMName>("Srch__Txt"); }
    static void pick(ui::Form& w, const std::string& type, const std::string& name) {
        w.get<ui::ComboBox>("Type__Com").choose(type);
        picker(w).nameBox().setFocus();
        picker(w).nameBox().type(name);
        w.pressTab();
    }
    static void ok(ui::Form& w) { w.get<ui::CommandButton>("Okay__Cmd").click(); }
    // Each record becomes one line with its fields joined by "|", and a Null field reads as empty.
    // For example, an account-only history row shows "|||" where the contact fields are.
    Lines rows(const std::string& sql) {
        Lines found;
        auto set = database->CreateSnapshot(sql);
        for (; !set->Eof(); set->MoveNext()) {
            std::string line;
            for (int i = 0; i < set->Fields().Count(); ++i) {
                // No separator goes before the first field.
                line += (i ? "|" : "") + runtime::textOrEmpty(set->Fields()[i].Value());
            }
            found.push_back(line);
        }
        return found;
    }
    Lines notes() { return rows("select Entryid, Type, NameId from QMNOTES"); }
    Lines history() {
        return rows("select EntryId, Type, Account, AccountID, Contact, ContactID, Summary, Date, CreatedOn, "
                    "CreatedTime from QMAUDIT");
    }

    dao::DatabasePtr database;
};

// The text is trimmed before it is cut. "  Call Ann about the offer  " trims to "Call Ann about
// the offer", whose first fifteen characters are "Call Ann about " (4+1+3+1+5+1). "Short" is under
// fifteen and is kept whole, and blank text gives the bare title.
TEST_F(NotesTest, TheTitleShowsTheFirstFifteenCharactersOfTheTrimmedText) {
    const struct {
        const char* text;
        const char* title;
    } cases[] = {{"", "Note Attachment"},
                 {"    ", "Note Attachment"},
                 {"  Call Ann about the offer  ", "Note Attachment - Call Ann about "},
                 {"Short", "Note Attachment - Short"}};
    for (const auto& c : cases) {
        inWindow(c.text, [&](ui::Form& w) {
            EXPECT_EQ(w.caption(), c.title);
            EXPECT_EQ(w.get<ui::ComboBox>("Type__Com").text(), "Account");
            EXPECT_EQ(w.get<ui::Frame>("Atch__Frm").caption(), "Attach Note to");
            EXPECT_TRUE(ui::desktop().isTopmost(w));
            // "Do not attach" closes the window without writing anything, which the two checks
            // after the loop confirm.
            w.get<ui::CommandButton>("Dnat__Cmd").click();
        });
    }
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(history().empty());
}

// The refusal names the chosen type. Switching from Account to Contact clears the picked id and
// name, so a second OK is refused again and the window stays open.
TEST_F(NotesTest, OkWithoutAChoiceAsksForOneAndChangingTheTypeForgetsTheName) {
    inWindow("Call back", [&](ui::Form& w) {
        // The answer to the message box is queued before the click, because the box waits for it.
        desktop.user().expectBox({.text = "To attach this note to the Account\r a valid entry is mandatory",
                                  .answer = ui::vbOK, .caption = "Quillmark", .buttons = ui::vbOKOnly});
        ok(w);
        pick(w, "Account", "O'Neil Ltd");
        EXPECT_EQ(runtime::textOrEmpty(picker(w).QMId), "500");
        w.get<ui::ComboBox>("Type__Com").choose("Contact");
        EXPECT_EQ(runtime::textOrEmpty(picker(w).QMId), "");
        EXPECT_EQ(picker(w).nameBox().text(), "");
        desktop.user().expectBox({.text = "To attach this note to the Contact\r a valid entry is mandatory",
                                  .answer = ui::vbOK, .caption = "Quillmark", .buttons = ui::vbOKOnly});
        ok(w);
        EXPECT_TRUE(w.visible());
        w.get<ui::CommandButton>("Dnat__Cmd").click();
    });
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(history().empty());
}

// In the summary the text is trimmed, and each ', " and | becomes a blank. "Ann's \"big\"
// order|soon" becomes "Ann s  big  order soon". The dates and the time come from the fixture
// clock.
TEST_F(NotesTest, AttachingWritesTheNoteRowAndOneHistoryRowWithQuotesAsBlanks) {
    inWindow("  Ann's \"big\" order|soon  ", [&](ui::Form& w) {
        pick(w, "Account", "O'Neil Ltd");
        ok(w);
    });
    EXPECT_EQ(notes(), Lines{"NOTE-1|Account|500"});
    EXPECT_EQ(history(), Lines{"NOTE-1|NOTE|O'Neil Ltd|500|||Ann s  big  order soon|31/12/2001|31/12/2001|14:05:09"});
}

TEST_F(NotesTest, AttachedAgainTheNoteKeepsOneHistoryRowWithItsFirstDateAndBothParties) {
    inWindow("First words", [&](ui::Form& w) {
        pick(w, "Account", "O'Neil Ltd");
        ok(w);
    });
    // Day 37258 counted from 30/12/1899 is 02/01/2002, and the added .5 makes it noon, which is
    // the "02/01/2002|12:00:00" expected below.
    clock.set(runtime::DateValue{37258.0 + 0.5});
    inWindow("Second words", [&](ui::Form& w) {
        pick(w, "Contact", "Ann");
        ok(w);
    });
    // The QMNOTES row now names the contact. The single history row keeps the account from the
    // first attachment and adds the contact. Its Date stays 31/12/2001, while the summary and
    // CreatedOn/CreatedTime take the second attachment's values.
    EXPECT_EQ(notes(), Lines{"NOTE-1|Contact|600"});
    EXPECT_EQ(history(),
              Lines{"NOTE-1|NOTE|O'Neil Ltd|500|Ann Lee|600|Second words|31/12/2001|02/01/2002|12:00:00"});
}

// While "Search Contacts" is open the notes window is not topmost. After the pick it is back on
// top and shows "Ann Lee" in the picker.
TEST_F(NotesTest, TheWindowStepsBackForTheAdvancedSearchAndTakesItsPick) {
    inWindow("Lunch", [&](ui::Form& w) {
        w.get<ui::ComboBox>("Type__Com").choose("Contact");
        desktop.user().expectWindow("Search Contacts", [&](ui::Form& search) {
            EXPECT_FALSE(ui::desktop().isTopmost(w));
            search.get<ui::MSFlexGrid>("Sear__Grd").doubleClickCell(1, 2);
        });
        w.get<ui::CommandButton>("Adsr__Cmd").click();
        EXPECT_TRUE(ui::desktop().isTopmost(w));
        EXPECT_EQ(picker(w).nameBox().text(), "Ann Lee");
        ok(w);
    });
    EXPECT_EQ(notes(), Lines{"NOTE-1|Contact|600"});
    // The Account field is empty because only a contact was picked.
    EXPECT_EQ(rows("select Contact, ContactID, Account, Summary from QMAUDIT"), Lines{"Ann Lee|600||Lunch"});
}

// The component is created through the registry and driven by the property names the add-in uses.
// With IsDbPassed false it opens its own database.
TEST_F(NotesTest, OpensItsOwnDatabaseWhenNoneIsHandedInAndClosesItOnUnload) {
    desktop.user().expectWindow("Notesassociation", [&](ui::Form& w) {
        pick(w, "Account", "O'Neil Ltd");
        ok(w);
    });
    registerNotesClass();
    auto dialog = runtime::registry().createObject(NotesClassId);
    dialog->setProperty("IsDbPassed", false);
    dialog->setProperty("QMEntryId", std::string("NOTE-2"));
    dialog->setProperty("QMNotes", std::string("Own"));
    std::vector<runtime::Variant> none;
    dialog->invoke("Load", none);
    dialog->invoke("Unload", none);
    // Unload clears the note text as well as the entry identifier.
    EXPECT_EQ(runtime::textOrEmpty(dialog->getProperty("QMNotes")), "");
    EXPECT_EQ(notes(), Lines{"NOTE-2|Account|500"});
}

}  // namespace
}  // namespace notesdlg
