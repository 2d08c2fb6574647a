// The activity listing in a session of the mail client: the account window's custom action opens
// it over the account's history, and Enter on a mail's row opens that mail; a row whose mail has
// gone says so.
#include "dialogs/activitylist/qm_activity_list.h"
#include "addin/tests/item_fixture.h"
#include "controls/listctl/qm_list_spread.h"

#include "platform/outlook/actions.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/inspector.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

namespace activitylist {
namespace {

// Combines the gtest fixture with the item fixture, which supplies the mail-client session
// helpers.
class ListingInSession : public ::testing::Test, public addin::testing::ItemFixture {
protected:
    // The class is registered before each test so it can be created by its class id.
    ListingInSession() { registerActivityListClass(); }
    // Resets the shared state so the next test starts with no listing window.
    ~ListingInSession() override { resetSharedState(); }
};

TEST_F(ListingInSession, TheCustomActionListsTheAccountsMailAndEnterOnItsRowOpensIt) {
    auto form = newAccountWindow();
    session().type(form, "FileAs", "O'Neil Ltd");
    session().type(form, "Email1Address", "sales@oneil.example");
    const auto account = form->currentItem();
    session().press(form, "Save and Close");
    const auto mail = receive("Sales", "sales@oneil.example", "Order for May");
    // The mail is received and processed before the action, so the account's history has a row for
    // it.
    session().click("Process Mails");
    auto window = openItem(account);
    // The custom action reports false, and the listing window must exist afterwards.
    EXPECT_FALSE(account->actions()->find("Activities on Account")->execute()) << "the action is cancelled";
    ASSERT_NE(listingWindow(), nullptr);
    EXPECT_EQ(listingWindow()->caption(), "Activities for O'Neil Ltd");
    auto& grid = listingWindow()->listGrid().grid();
    // Column 3 of the grid holds the summary, here the mail's subject.
    ASSERT_EQ(grid.textMatrix(1, 3), "Order for May");
    // The account window is closed first, so the active inspector after Enter is the mail's.
    session().close(window);
    grid.moveTo(1, 2);
    grid.pressKey(ui::vbKeyReturn);
    const auto opened = session().application()->activeInspector();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->currentItem()->text("Subject"), "Order for May");
    session().close(opened);
    // With the mail removed, opening its row must raise the moved-or-deleted box, while the row
    // stays in the grid.
    mail->remove();
    user().expectBox({.text = "This item has been moved or deleted.", .answer = ui::vbOK, .caption = "Quillmark",
                      .buttons = ui::vbOKOnly});
    grid.doubleClickCell(1, 2);
    EXPECT_EQ(grid.textMatrix(1, 3), "Order for May") << "the list is read from the database alone";
}

TEST_F(ListingInSession, TheCustomActionOfARecordSelectedInItsFolderOpensItsListingToo) {
    const struct {
        std::string folder, action, caption;
    } cases[] = {
        {"Quillmark Accounts", "Activities on Account", "Activities for O'Neil Ltd"},
        {"Contacts", "Activities on Contact", "Activities for Ann Lee"},
    };
    const auto account = enterAccount("O'Neil Ltd");
    const auto contact = enterContact("Ann", "Lee", "O'Neil Ltd");
    for (const auto& c : cases) {
        // Reset between cases; otherwise Display would only bring the first case's window forward
        // with its old caption.
        resetSharedState();
        const auto item = c.folder == "Contacts" ? contact : account;
        ASSERT_TRUE(session().switchFolder(c.folder == "Contacts" ? contacts() : accounts()));
        session().select({item});
        const auto selected = session().mainWindow()->selection()->item(1);
        EXPECT_FALSE(selected->actions()->find(c.action)->execute()) << c.action;
        ASSERT_NE(listingWindow(), nullptr) << c.action;
        EXPECT_EQ(listingWindow()->caption(), c.caption);
    }
}

}  // namespace
}  // namespace activitylist
