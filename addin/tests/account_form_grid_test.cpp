// The account form's contacts grid as a person uses it: the account's contacts listed, one removed
// from the account, one added and one edited through the contact form.
#include "addin/tests/item_fixture.h"

#include "controls/contentryctl/qm_outl_cont_entry.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/ui/buttons.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

namespace addin::testing {
namespace {

// Each test drives account windows through the session and checks the contacts control found on
// the form's General page.
class AccountFormGrid : public ::testing::Test, public ItemFixture {
protected:
    // Finds the control named QMOUTLContEntry1 on the General page; the cast throws if the object
    // is of another type.
    static contentryctl::QMOUTLContEntry& gridOf(const outlook::InspectorPtr& window) {
        auto control = window->modifiedFormPages()->item("General")->controls()->item("QMOUTLContEntry1");
        return dynamic_cast<contentryctl::QMOUTLContEntry&>(*control->object());
    }
    static std::vector<std::string> lastNames(contentryctl::QMOUTLContEntry& grid) {
        std::vector<std::string> names;
        // Skips header row 0 and stops at the first row with a blank first column. It collects the
        // last names from column 2 and sorts them, so the grid's own order doesn't matter.
        for (int row = 1; row < grid.grid().rows() && !grid.grid().textMatrix(row, 0).empty(); ++row) {
            names.push_back(grid.grid().textMatrix(row, 2));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AccountFormGrid, ANewAccountsButtonsWaitForItsFirstSave) {
    auto window = newAccountWindow();
    auto& grid = gridOf(window);
    // A new account has no code yet, so adding contacts is held back until its first save.
    EXPECT_FALSE(grid.addButton().enabled());
    session().type(window, "FileAs", "Kestrel Mills");
    EXPECT_TRUE(session().save(window));
    EXPECT_TRUE(grid.addButton().enabled());
    // After the save, the grid's customer is the account code the save gave the item.
    EXPECT_EQ(grid.customer(), code(*window->currentItem(), "Account Code"));
    session().close(window);
}

TEST_F(AccountFormGrid, RemoveTakesTheContactOffTheAccountAndKeepsIt) {
    const auto account = enterAccount("O'Neil Ltd");
    const auto ann = enterContact("Ann", "Lee", "O'Neil Ltd");
    enterContact("Bo", "Berg", "O'Neil Ltd");
    auto window = openItem(account);
    auto& grid = gridOf(window);
    ASSERT_EQ(lastNames(grid), (std::vector<std::string>{"Berg", "Lee"}));

    // The grid's row order isn't fixed, so the row holding Lee is looked up first.
    const int row = grid.grid().textMatrix(1, 2) == "Lee" ? 1 : 2;
    grid.grid().clickCell(row, 1);
    // The expected box is registered before the click, because it appears during the click and is
    // answered Yes.
    user().expectBox({.text = "Are you sure you want to remove this contact.", .answer = ui::vbYes,
                      .caption = "Quillmark", .buttons = ui::vbYesNo});
    grid.removeButton().click();

    EXPECT_EQ(lastNames(grid), (std::vector<std::string>{"Berg"}));
    // The contact item stays but loses its company and account code. Its QMCONTACT row keeps the
    // name, clears the account fields and is marked synchronised.
    EXPECT_EQ(ann->text("CompanyName"), "");
    EXPECT_EQ(code(*ann, "Account Code"), "");
    EXPECT_EQ(rows("select Contact, AccountId, Account, IsSynchronised from QMCONTACT where ContactId = '" +
                   code(*ann, "Contact Code") + "'"),
              (Rows{{"Ann Lee", "", "", "1"}}));
    EXPECT_FALSE(exists("D:\\CallContact.txt"));
    session().close(window);
}

// The Add button opens a second window, a contact form for this account. Saving that contact gives
// a QMCONTACT row under the account's name.
TEST_F(AccountFormGrid, AddOpensTheContactFormWithTheAccountAndEditOpensTheChosenContact) {
    const auto account = enterAccount("Kestrel Mills");
    auto window = openItem(account);
    auto& grid = gridOf(window);
    grid.addButton().click();
    auto contact = session().application()->activeInspector();
    ASSERT_NE(contact, window);
    session().type(contact, "FirstName", "Jonas");
    session().type(contact, "LastName", "Brandt");
    session().press(contact, "Save and Close");
    EXPECT_EQ(rows("select Contact, Account from QMCONTACT"), (Rows{{"Jonas Brandt", "Kestrel Mills"}}));

    // Typing into the account window makes it active again, which refreshes the grid with the new
    // contact.
    session().type(window, "BusinessTelephoneNumber", "555-0133");  // back in the account's window
    EXPECT_EQ(lastNames(grid), (std::vector<std::string>{"Brandt"})) << "the account's window shows it again";
    grid.grid().clickCell(1, 1);
    grid.editButton().click();
    auto edited = session().application()->activeInspector();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->currentItem()->text("FullName"), "Jonas Brandt");
    session().close(edited);
    EXPECT_TRUE(session().saveAndClose(window));
    EXPECT_EQ(rows("select BusinessTelephoneNumber from QMACCOUNT"), (Rows{{"555-0133"}}));
}

}  // namespace
}  // namespace addin::testing
