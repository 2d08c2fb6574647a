// The name picker on a window, typed into and left as a person does, through the scripted user.
#include "controls/namectl/qm_name.h"
#include "dialogs/searchdlg/tests/search_fixture.h"

#include "common/form_names.h"
#include "platform/runtime/registry.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

namespace namectl {
namespace {

using Names = std::vector<std::string>;
using runtime::Variant;

// Three accounts test apostrophes, non-ASCII letters and case. The picker gets the fixture's
// database and runs in Outlook mode, and the search engine class is registered so the picker can
// open its window.
class QMNameTest : public searchdlg::testing::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        searchdlg::registerSearchEngineClass();
        addAccount("1001", "O'Neil Ltd");
        addAccount("1002", "Müller GmbH");
        addAccount("1003", "Omega");
        picker.setIsDbPassed(true);
        picker.setDaoDatabase(database);
        picker.setQMOutlook(true);
        host.show();
    }
    void TearDown() override {
        // The picker's lookup result is closed before the window unloads.
        picker.unloadForms();
        host.unload();
        SearchTest::TearDown();
    }

    // Replaces the box's text as a person does, then leaves the box.
    void typeAndLeave(const std::string& text) {
        type(text);
        next.click();
    }
    void type(const std::string& text) {
        // Select-all then Backspace empties a box that held text, which in Outlook mode resets
        // QMId before the new text arrives; on an already empty box it changes nothing.
        picker.nameBox().selectAll();
        picker.nameBox().pressKey(ui::vbKeyBack);
        picker.nameBox().type(text);
    }
    // The search window is expected; it shows these names and the person picks the row of `choose`
    // (a double-click), or cancels when it is empty.
    void expectWindow(const std::string& searchText, Names shown, const std::string& choose = "") {
        // Registered before the action that opens the window. An empty choose closes the window,
        // which the picker treats as a cancel.
        desktop.user().expectWindow("SearchFrm", [this, searchText, shown, choose](ui::Form& window) {
            EXPECT_EQ(window.get<ui::TextBox>("Srch__Txt").text(), searchText);
            EXPECT_EQ(names(window), shown);
            if (choose.empty()) return (void)window.close();
            // Row 0 of the grid is its header, so the name at index 1 of shown, Omega in O'Neil
            // Ltd and Omega, is row 2.
            const auto row = std::find(shown.begin(), shown.end(), choose) - shown.begin() + 1;
            grid(window).doubleClickCell(static_cast<int>(row), 2);
        });
    }

    ui::Form host{"Host"};
    QMName& picker = host.add<QMName>("QMName1");
    ui::TextBox& next = host.add<ui::TextBox>("Next__Txt");
};

TEST_F(QMNameTest, AUniquePrefixIsTakenAtOnceWithoutAWindow) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"mü", "Müller GmbH", "1002"}, {"  O'N ", "O'Neil Ltd", "1001"}, {"OMEGA", "Omega", "1003"}};
    for (const auto& [typed, name, id] : cases) {
        typeAndLeave(typed);
        EXPECT_EQ(picker.sName(), name) << typed;
        EXPECT_EQ(picker.qmName(), name) << typed;
        EXPECT_EQ(picker.QMId, Variant(id)) << typed;
    }
}

TEST_F(QMNameTest, TwoMatchesOpenTheWindowWhereChoosingFillsTheBoxAndCancellingEmptiesIt) {
    expectWindow("O", {"O'Neil Ltd", "Omega"}, "Omega");
    // The window shows the trimmed text O; picking Omega fills the box and QMId.
    typeAndLeave(" O ");
    EXPECT_EQ(picker.sName(), "Omega");
    EXPECT_EQ(picker.QMId, Variant("1003"));

    expectWindow("O", {"O'Neil Ltd", "Omega"});
    // Cancelling copies the engine's empty name and a QMId of empty text, not an empty Variant.
    typeAndLeave("O");
    EXPECT_EQ(picker.sName(), "");
    EXPECT_EQ(picker.QMId, Variant(""));
}

TEST_F(QMNameTest, NoMatchOpensTheWindowEmpty) {
    expectWindow("Nobody", {});
    typeAndLeave("Nobody");
    EXPECT_EQ(picker.sName(), "");
    EXPECT_EQ(picker.QMId, Variant(""));
}

TEST_F(QMNameTest, ALeadingStarAlwaysOpensTheWindowAndCancellingKeepsWhatWasTyped) {
    // Set by hand to show that a cancelled * window leaves QMId and the typed text alone, while
    // the stored name stays empty.
    picker.QMId = "1001";
    expectWindow("*ega", {"Omega"});
    typeAndLeave("*ega");
    EXPECT_EQ(picker.sName(), "*ega");
    EXPECT_EQ(picker.qmName(), "");
    EXPECT_EQ(picker.QMId, Variant("1001"));

    expectWindow("*LL", {"Müller GmbH"}, "Müller GmbH");
    typeAndLeave("*LL");
    EXPECT_EQ(picker.sName(), "Müller GmbH");
    EXPECT_EQ(picker.QMId, Variant("1002"));
}

TEST_F(QMNameTest, ClearingTheBoxEmptiesNameAndIdentifierAtOnce) {
    typeAndLeave("Omega");
    // Emptying the box is enough: QMId becomes an empty Variant without leaving the box.
    type("");
    EXPECT_EQ(picker.QMId, Variant());
    EXPECT_EQ(picker.qmName(), "");
    EXPECT_EQ(picker.sName(), "");
}

TEST_F(QMNameTest, EditingAResolvedNameForgetsTheNameButNotTheIdentifier) {
    typeAndLeave("Omega");
    // Typing at the box's caret gives xOmega; the stored name is forgotten, but QMId stays.
    picker.nameBox().type("x");
    EXPECT_EQ(picker.qmName(), "");
    EXPECT_EQ(picker.sName(), "xOmega");
    EXPECT_EQ(picker.QMId, Variant("1003"));
}

TEST_F(QMNameTest, OutsideOutlookModeLeavingTheBoxOnlyRaisesTheEvent) {
    picker.setQMOutlook(false);
    int raised = 0;
    auto connection = picker.QmNameLostFocus.connect([&] { ++raised; });
    // The event fires once and nothing is looked up. A GetRecords called by the host then resolves
    // the text as in Outlook mode.
    typeAndLeave("O");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(picker.sName(), "O");
    EXPECT_EQ(picker.QMId, Variant());

    expectWindow("O", {"O'Neil Ltd", "Omega"}, "O'Neil Ltd");
    picker.GetRecords();
    EXPECT_EQ(picker.QMId, Variant("1001"));
}

TEST_F(QMNameTest, AContactLookupKeepsToItsAccountInTheQueryAndInTheWindow) {
    addContact("2001", "Ann", "Smith", "1001");
    addContact("2002", "Anna", "Berg", "1002");
    addContact("2003", "Andy", "Berg", "1002");
    picker.QMType = searchdlg::Contact;
    picker.QMAccountId = "1002";
    // Anna matches only Anna Berg within account 1002, so it is taken without a window.
    typeAndLeave("Anna");
    EXPECT_EQ(picker.sName(), "Anna Berg");
    EXPECT_EQ(picker.QMId, Variant("2002"));

    expectWindow("An", {"Andy Berg", "Anna Berg"}, "Andy Berg");
    // An matches Andy Berg and Anna Berg in 1002; Ann Smith of 1001 is not offered.
    typeAndLeave("An");
    EXPECT_EQ(picker.QMId, Variant("2003"));

    // The next lookup without an account is not held to the earlier one.
    picker.QMAccountId = Variant();
    // The window now offers all three contacts because the engine's account is set again at every
    // opening.
    expectWindow("An", {"Andy Berg", "Ann Smith", "Anna Berg"}, "Ann Smith");
    typeAndLeave("An");
    EXPECT_EQ(picker.sName(), "Ann Smith");
}

TEST_F(QMNameTest, WithoutADatabaseALookupChangesNothing) {
    // A second picker with no database: leaving the box raises an error inside the lookup and the
    // boundary stops it, keeping the text and an empty QMId.
    QMName& lonely = host.add<QMName>("QMName2");
    lonely.setQMOutlook(true);
    lonely.nameBox().type("Omega");
    next.click();
    EXPECT_EQ(lonely.sName(), "Omega");
    EXPECT_EQ(lonely.QMId, Variant());
}

TEST_F(QMNameTest, IsCreatedByClassIdentifierAndDrivenByMemberNames) {
    registerQMNameClass();
    auto created = std::dynamic_pointer_cast<QMName>(runtime::registry().createObject(common::form::NamePickerClassId));
    ASSERT_NE(created, nullptr);
    // From here on only the member table's names are used, as a late-bound host would use them.
    created->setProperty("QMOutlook", true);
    created->setProperty("IsDbPassed", true);
    created->setProperty("DaoDatabase", Variant(database));
    created->setProperty("QMName", "Omega");
    EXPECT_EQ(created->getProperty("sName"), Variant("Omega"));
    created->nameBox().setText("Mü");
    std::vector<Variant> none;
    created->invoke("GetRecords", none);
    EXPECT_EQ(created->getProperty("QMName"), Variant("Müller GmbH"));
    EXPECT_EQ(created->getProperty("QMId"), Variant("1002"));
    created->invoke("unloadForms", none);
}

}  // namespace
}  // namespace namectl
