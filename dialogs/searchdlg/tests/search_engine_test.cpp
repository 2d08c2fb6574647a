// The search window as a person uses it, through the scripted user: what it finds, how a row is
// chosen, and what the caller reads afterwards.
#include "dialogs/searchdlg/tests/search_fixture.h"

#include "platform/runtime/registry.h"
#include "platform/ui/buttons.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

namespace searchdlg {
namespace {

using testing::SearchTest;
using Names = std::vector<std::string>;

// Account 1005 has IsSynchronised 0, so no search finds it. Account 1003 has no City, and the City
// tests rely on that.
class SearchEngineTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // The apostrophe, umlauts and double quotes in these names check that typed text reaches
        // the database only as a literal.
        addAccount("1001", "O'Neil Ltd", {{"City", "Cork"}});
        addAccount("1002", "Müller GmbH", {{"City", "Köln"}});
        addAccount("1003", "Acme \"Best\" Tools");
        addAccount("1004", "Omega", {{"City", "Athens"}});
        addAccount("1005", "Old Omega", {{"IsSynchronised", "0"}});
    }

    // The names the window shows after the person types the text and presses Enter.
    Names found(const std::string& text, const std::string& field = "Account") {
        Names shown;
        // The callback runs while Load shows the window modally. The engine starts with "*", and
        // typing replaces that first result.
        desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
            typeSearch(window, text);
            shown = names(window);
            window.close();
        });
        engine(Account, field, "*").Load();
        return shown;
    }
};

TEST_F(SearchEngineTest, FindsByPrefixOrAnywhereInAnyCaseWhateverTheNameHolds) {
    // "O" finds O'Neil and Omega but not the unsynchronised Old Omega. "' or '1'='1" finds
    // nothing, because it is matched as plain text.
    const std::pair<const char*, Names> cases[] = {
        {"O", {"O'Neil Ltd", "Omega"}},
        {"o'neil", {"O'Neil Ltd"}},
        {"*NEIL", {"O'Neil Ltd"}},
        {"mü", {"Müller GmbH"}},
        {"MÜLLER", {"Müller GmbH"}},
        {"*ÜLL", {"Müller GmbH"}},
        {"acme \"best", {"Acme \"Best\" Tools"}},
        {"*\"BEST\"", {"Acme \"Best\" Tools"}},
        {"*", {"Acme \"Best\" Tools", "Müller GmbH", "O'Neil Ltd", "Omega"}},
        {"' or '1'='1", {}},
        {"Nobody", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(found(text), expected) << text;
}

TEST_F(SearchEngineTest, AnEmptyTextLeavesOutRecordsWithoutTheFieldAndAStarDoesNot) {
    // An empty text becomes Like '*', which drops Acme because it has no City. "*" adds no filter,
    // so Acme is listed.
    EXPECT_EQ(found("", "City"), (Names{"Müller GmbH", "O'Neil Ltd", "Omega"}));
    EXPECT_EQ(found("*", "City"), (Names{"Acme \"Best\" Tools", "Müller GmbH", "O'Neil Ltd", "Omega"}));
}

TEST_F(SearchEngineTest, NoMatchShowsEightEmptyRowsAndADoubleClickThereChoosesNobody) {
    // This value is set beforehand to show that a choice of an empty row keeps it.
    engine_.setQMEntryid("E-earlier");
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        auto& rows = grid(window);
        EXPECT_EQ(window.caption(), "Search Accounts");
        EXPECT_EQ(window.get<ui::Label>("Scrn__Lbl").caption(), "Search by");
        EXPECT_EQ(window.get<ui::CheckBox>("Sort__Chk").caption(), "Sort by search entity");
        EXPECT_EQ(rows.font().name, "Tahoma");
        // Nine rows means the header plus 8, with no results at all.
        EXPECT_EQ(rows.rows(), 9);
        EXPECT_EQ(rows.textMatrix(0, 2), "Account Name");
        for (int row = 1; row < rows.rows(); ++row) EXPECT_EQ(rows.textMatrix(row, 0), "") << row;
        // Double-clicking the first, empty row closes the window as a choice with no identifier or
        // name.
        rows.doubleClickCell(1, 2);
    });
    auto& searched = engine(Account, "Account", "Nobody");
    searched.Load();
    EXPECT_EQ(searched.CalledFrom(), "DblClick");
    EXPECT_EQ(searched.QMId(), "");
    EXPECT_EQ(searched.QMName(), "");
    EXPECT_EQ(searched.QMEntryid(), "E-earlier");
}

TEST_F(SearchEngineTest, ChoosingARowGivesItsIdentifierEntryAndName) {
    // Ordered by name, "O" gives O'Neil Ltd and then Omega, so row 2 is account 1004.
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) { grid(window).doubleClickCell(2, 2); });
    auto& searched = engine(Account, "Account", "O");
    searched.Load();
    EXPECT_EQ(searched.CalledFrom(), "DblClick");
    EXPECT_EQ(searched.QMId(), "1004");
    EXPECT_EQ(searched.QMEntryid(), "E1004");
    EXPECT_EQ(searched.QMName(), "Omega");
}

TEST_F(SearchEngineTest, TheHeaderRowIsNoChoiceAndEscapeCancelsKeepingTheEntryIdentifier) {
    // This first window stores E1004 as the shared entry identifier. The next engine's cancel
    // keeps it, because every engine reads the one state.
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) { grid(window).doubleClickCell(1, 2); });
    engine(Account, "Account", "Omega").Load();
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        auto& rows = grid(window);
        // A double-click on the header leaves the window open.
        rows.doubleClickCell(0, 2);
        EXPECT_TRUE(window.isLoaded());
        rows.pressKey(ui::vbKeyEscape);
    });
    auto& searched = engine(Account, "Account", "O");
    searched.Load();
    EXPECT_EQ(searched.CalledFrom(), "");
    EXPECT_EQ(searched.QMId(), "");
    EXPECT_EQ(searched.QMName(), "");
    EXPECT_EQ(searched.QMEntryid(), "E1004");
}

TEST_F(SearchEngineTest, AClickHighlightsItsRowAndTheMovingCursorPaintsItsOwn) {
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        auto& rows = grid(window);
        // The search's closing clickRow(1) has highlighted the first result.
        EXPECT_EQ(rows.backColorAt(1, 0), ui::vbHighlight);   // the first result, after the search
        rows.clickCell(2, 2);
        EXPECT_EQ(rows.backColorAt(1, 0), ui::vbWindowBackground);
        EXPECT_EQ(rows.backColorAt(2, 0), ui::vbHighlight);
        EXPECT_EQ(rows.foreColorAt(2, 5), ui::vbHighlightText);
        // The click at row 2, column 2 left the cursor there, so this vertical move in the same
        // column paints row 1 from column 1.
        rows.moveTo(1, 2);
        EXPECT_EQ(rows.backColorAt(1, 1), ui::vbHighlight);
        EXPECT_EQ(rows.backColorAt(1, 0), ui::vbWindowBackground);   // from column 1 on
        rows.moveTo(2, 2);
        // Once the cursor leaves row 1, the row is reset to colour 0.
        EXPECT_EQ(rows.backColorAt(1, 1), 0u);   // the grid's own colour again
        EXPECT_EQ(rows.row(), 2);
        window.close();
    });
    engine(Account, "Account", "O").Load();
}

TEST_F(SearchEngineTest, MoreThanEightResultsAreAllShown) {
    // These add Branch 10 to Branch 21, so 12 results grow the grid to 13 rows.
    for (int i = 10; i < 22; ++i) addAccount(std::to_string(2000 + i), "Branch " + std::to_string(i));
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        EXPECT_EQ(grid(window).rows(), 13);
        EXPECT_EQ(names(window).size(), 12u);
        EXPECT_EQ(names(window).back(), "Branch 21");
        grid(window).doubleClickCell(12, 2);
    });
    auto& searched = engine(Account, "Account", "Branch");
    searched.Load();
    EXPECT_EQ(searched.QMName(), "Branch 21");
}

TEST_F(SearchEngineTest, SortingOrdersByTheSearchField) {
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        EXPECT_EQ(names(window), (Names{"Acme \"Best\" Tools", "Müller GmbH", "O'Neil Ltd", "Omega"}));
        window.get<ui::CheckBox>("Sort__Chk").click();
        // Sorted by City, Acme, which has no City, comes first here, then Athens, Cork and Köln.
        EXPECT_EQ(names(window), (Names{"Acme \"Best\" Tools", "Omega", "O'Neil Ltd", "Müller GmbH"}));
        window.close();
    });
    engine(Account, "City", "*").Load();
}

TEST_F(SearchEngineTest, AnAddressOfThreeLinesShowsOnOneLineAndTheTelephonesFollowEachOther) {
    // The three CRLF-separated lines are expected back joined with ", " in column 5, with both
    // telephones in column 4.
    addAccount("1006", "Zeta", {{"BusinessAddress", "1 Main St\r\nSpringfield\r\nUSA"},
                                {"BusinessTelephoneNumber", "555-1"},
                                {"Business2TelephoneNumber", "555-2"}});
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        EXPECT_EQ(grid(window).textMatrix(1, 5), "1 Main St, Springfield, USA");
        EXPECT_EQ(grid(window).textMatrix(1, 4), "555-1555-2");
        window.close();
    });
    engine(Account, "Account", "Zeta").Load();
}

TEST_F(SearchEngineTest, AnotherFieldIsChosenFromTheListAndSearchedByItsColumn) {
    addAccount("1007", "Mail Co", {{"E-mail", "info@mail.example"}});
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        // Choosing a field searches at once, and the header shows the offered name. Typing
        // searches again, and the header now shows the stored bracketed name.
        window.get<ui::ComboBox>("Type__Com").choose("Email");
        EXPECT_EQ(grid(window).textMatrix(0, 3), "Email");
        typeSearch(window, "INFO@");
        EXPECT_EQ(grid(window).textMatrix(0, 3), "[E-Mail]");   // the rewritten name stays
        EXPECT_EQ(names(window), Names{"Mail Co"});
        EXPECT_EQ(grid(window).textMatrix(1, 3), "info@mail.example");
        window.close();
    });
    engine(Account, "Account", "*").Load();
}

TEST_F(SearchEngineTest, AContactSearchHonoursTheAccountRestrictionWithOrWithoutText) {
    addContact("2001", "Ann", "Smith", "1001");
    addContact("2002", "Bob", "Jones", "1002");
    addContact("2003", "Anna", "Berg", "1002");
    auto shownFor = [&](const std::string& text, const std::string& account) {
        Names shown;
        desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
            EXPECT_EQ(window.caption(), "Search Contacts");
            shown = names(window);
            window.close();
        });
        auto& searched = engine(Contact, "Contact", text);
        searched.setQMAccountId(account);
        searched.Load();
        return shown;
    };
    EXPECT_EQ(shownFor("*", ""), (Names{"Ann Smith", "Anna Berg", "Bob Jones"}));
    // With restriction 1002, Ann Smith of account 1001 is left out. The results are ordered by
    // first name.
    EXPECT_EQ(shownFor("*", "1002"), (Names{"Anna Berg", "Bob Jones"}));
    EXPECT_EQ(shownFor("An", "1002"), Names{"Anna Berg"});
}

TEST_F(SearchEngineTest, AChosenContactIsNamedByFirstAndLastNameAndEnterChoosesTheCursorRow) {
    addContact("2001", "Ann", "Smith", "1001");
    addContact("2002", "Bob", "Jones", "1002");
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        // Moving the cursor to row 2 without a click makes Enter choose that row, which is Bob
        // Jones in first-name order.
        grid(window).moveTo(2, 2);
        grid(window).pressKey(ui::vbKeyReturn);
    });
    auto& searched = engine(Contact, "Contact", "*");
    searched.Load();
    EXPECT_EQ(searched.CalledFrom(), "DblClick");
    EXPECT_EQ(searched.QMId(), "2002");
    EXPECT_EQ(searched.QMName(), "Bob Jones");
}

TEST_F(SearchEngineTest, AnOperatorOutsideTheListOnTheFirstLoadSearchesTheThirdField) {
    desktop.user().expectWindow("SearchFrm", [&](ui::Form& window) {
        const auto& fields = window.get<ui::ComboBox>("Type__Com");
        EXPECT_EQ(fields.listIndex(), 2);
        EXPECT_EQ(window.get<ui::ComboBox>("Oper__Com").text(), "Like");
        EXPECT_EQ(grid(window).textMatrix(0, 3), fields.text());
        EXPECT_EQ(names(window).size(), 4u);
        window.close();
    });
    // Empty field and text with operator 7: when no earlier Load stored an operator, opening
    // selects field index 2 and shows "Like". The empty text becomes "*", so all four accounts are
    // listed.
    auto& searched = engine(Account, "", "");
    searched.setQMSearchOper(7);
    searched.Load();
}

TEST_F(SearchEngineTest, WithoutAHandedInDatabaseLoadOpensItsOwnAndUnloadFormsClosesIt) {
    auto searched = std::dynamic_pointer_cast<SearchEngine>(
        (registerSearchEngineClass(), runtime::registry().createObject(SearchEngineClassId)));
    ASSERT_NE(searched, nullptr);
    searched->setProperty("QMType", Contact);
    searched->setProperty("QMSearchField", "Contact");
    searched->setProperty("QMSearch", "*");
    addContact("2001", "Ann", "Smith", "1001");
    // The window is matched by its caption, which opening extended to "Search Contacts".
    desktop.user().expectWindow("Search Contacts", [&](ui::Form& window) { grid(window).doubleClickCell(1, 2); });
    std::vector<runtime::Variant> none;
    searched->invoke("Load", none);
    EXPECT_EQ(searched->getProperty("QMName"), runtime::Variant("Ann Smith"));
    // Load left its own database in the shared state. Because IsDbPassed is false, UnloadForms
    // unloads it and resets the pointer.
    EXPECT_NE(searchState().database, nullptr);
    searched->invoke("UnloadForms", none);
    EXPECT_EQ(searchState().database, nullptr);
}

}  // namespace
}  // namespace searchdlg
