// The contact entry grid on a window with the installation's database: what it lists, which row
// it takes as chosen, and the buttons that need a chosen contact. Add, Edit and Remove with the
// mail client's items are scenarios of the account form (addin/tests/account_form_grid_test.cpp).
#include "controls/contentryctl/qm_outl_cont_entry.h"
#include "dialogs/searchdlg/tests/search_fixture.h"

#include "platform/ui/buttons.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace contentryctl {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// Builds on the search fixture's database and desktop, with one account added before each test so
// contacts can be tied to it.
class ContactEntryGrid : public searchdlg::testing::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        addAccount("1001", "O'Neil Ltd");
        // The control is handed the fixture's database instead of opening its own, and the caption
        // set next is the one its message boxes are expected to carry.
        grid.setIsDbPassed(true);
        grid.setDaoDatabase(database);
        grid.MessageCaption = "Quillmark";
        host.show();
    }
    void TearDown() override {
        // Forms the control opened are unloaded before its host, then the fixture's own teardown
        // runs.
        grid.UnloadForms();
        host.unload();
        SearchTest::TearDown();
    }
    // The rows that hold a contact, as shown, without the hidden key.
    Lines shown() const {
        Lines lines;
        // Scanning stops at the first row whose hidden key in column 0 is empty, which leaves out
        // the blank rows below the contacts; sorting makes the check independent of listing order.
        for (int row = 1; row < grid.grid().rows() && !grid.grid().textMatrix(row, 0).empty(); ++row) {
            std::vector<std::string> cells;
            for (int col = 1; col < 6; ++col) cells.push_back(grid.grid().textMatrix(row, col));
            lines.push_back(std::move(cells));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    void showFor(const std::string& customer, bool enabled = true) {
        grid.setCustomer(customer);
        grid.setEnabledButtons(enabled);
        grid.Display();
    }

    ui::Form host{"Host"};
    QMOUTLContEntry& grid = host.add<QMOUTLContEntry>("QMOUTLContEntry1");
};

TEST_F(ContactEntryGrid, ListsTheAccountsSynchronisedContactsWithTheirAddressesOnOneLine) {
    // Only synchronised contacts of account 1001 should show. The second contact is marked
    // unsynchronised and the third belongs to another account, so two lines are expected, with the
    // CRLF break becoming a comma and the trailing line break dropped.
    addContact("2001", "Ann", "Lee", "1001",
               {{"BusinessAddress", "1 Quay Street\r\nCork"}, {"HomeAddress", "2 Hill Road\n"},
                {"HomeTelephoneNumber", "555-0101"}});
    addContact("2002", "Bo", "Berg", "1001", {{"IsSynchronised", "0"}});
    addContact("2003", "Cy", "Dahl", "1002");
    addContact("2004", "Di", "O'Hara", "1001");
    showFor("1001");
    EXPECT_EQ(grid.grid().textMatrix(0, 1), "First Name");
    EXPECT_EQ(grid.grid().textMatrix(0, 5), "Home Phone");
    EXPECT_EQ(grid.grid().colWidth(0), 0) << "the key column stays hidden";
    EXPECT_EQ(shown(), (Lines{{"Ann", "Lee", "1 Quay Street, Cork", "2 Hill Road", "555-0101"},
                              {"Di", "O'Hara", "", "", ""}}));
}

TEST_F(ContactEntryGrid, AnAccountWithoutContactsShowsOnlyTheHeadersAndEditAndRemoveAskForAContact) {
    showFor("1001");
    EXPECT_TRUE(shown().empty());
    for (auto* button : {&grid.editButton(), &grid.removeButton()}) {
        // Each click is expected to raise this box, since Edit and Remove both stop there when no
        // row is chosen.
        desktop.user().expectBox({.text = "Select a contact", .answer = ui::vbOK, .caption = "Quillmark",
                                  .buttons = ui::vbOKOnly});
        button->click();
    }
}

TEST_F(ContactEntryGrid, WithTheButtonsDisabledTheListStillShows) {
    addContact("2001", "Ann", "Lee", "1001");
    showFor("1001", false);
    EXPECT_EQ(shown().size(), 1u);
    for (auto* button : {&grid.addButton(), &grid.editButton(), &grid.removeButton()}) EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(grid.isDirty());
}

TEST_F(ContactEntryGrid, AClickedRowIsPaintedAsChosenAndAKeyLongerThanTenCharactersGivesItsFirstTen) {
    addContact("20010000001", "Ann", "Lee", "1001");
    showFor("1001");
    const int row = 1;
    // Clicking the only contact row chooses it, and its eleven-character key comes back cut to
    // ten.
    grid.grid().clickCell(row, 2);
    EXPECT_EQ(grid.selectedCode(), "2001000000");
    EXPECT_EQ(grid.grid().backColorAt(row, 3), grid.Highlightbackcolor);
    // Row 2 has no contact, so the choice is cleared and row 1 goes back to the default row
    // colour.
    grid.grid().clickCell(2, 2);
    EXPECT_EQ(grid.selectedCode(), "") << "a row without a contact chooses none";
    EXPECT_EQ(grid.grid().backColorAt(row, 3), ui::rgb(232, 232, 232)) << "the first row gets its colour back";
}

}  // namespace
}  // namespace contentryctl
