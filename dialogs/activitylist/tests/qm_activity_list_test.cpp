// The activity listing as the add-in opens it and a person uses it: the window for an account or a
// contact, the switch bar choosing the list, the search window switching to another record (or
// cancelled), and a second Display while the window is open.
#include "dialogs/activitylist/qm_activity_list.h"
#include "controls/listctl/qm_list_spread.h"
#include "controls/namectl/qm_name.h"
#include "controls/switchbar/ov_switch_bar.h"
#include "dialogs/searchdlg/tests/search_fixture.h"

#include "platform/ui/buttons.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

namespace activitylist {
namespace {

class ActivityListing : public searchdlg::testing::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Registers the search engine class so it can be created by its id.
        searchdlg::registerSearchEngineClass();
        addAccount("1001", "O'Neil Ltd");
        addAccount("1002", "Birch Ltd");
        addContact("2001", "Ann", "Lee", "1001");
        // Account 1001 has a mail and a Visit logged with contact 2001; account 1002 has one mail
        // of its own.
        history("1001", "", "MAIL", "Order for May", "7001");
        history("1001", "2001", "ACTIVITY", "Visit", "");
        history("1002", "", "MAIL", "Birch prices", "7002");
    }
    void TearDown() override {
        desktop.user().verifyDone();
        resetSharedState();
        SearchTest::TearDown();
    }
    void history(const std::string& account, const std::string& contact, const std::string& type,
                 const std::string& summary, const std::string& mailId) {
        // EntryId is "E" followed by the summary, so every summary must be unique. A missing mail
        // id is written as Null.
        database->Execute("insert into QMAUDIT (EntryId, Type, CallOrType, AccountID, ContactID, [Date], Summary, MailID) "
                          "values ('E" + summary + "', " + db::sqlText(type) + ", 'I', " + db::sqlText(account) + ", " +
                          db::sqlText(contact) + ", #12/1/2001#, " + db::sqlText(summary) + ", " +
                          (mailId.empty() ? "Null" : mailId) + ")");
    }
    // As the add-in sets it up for its custom action.
    void display(int type, const std::string& name, const std::string& code) {
        // A local object: destroying it after Display leaves both the window and the shared state
        // in place.
        QMActivityList listing;
        listing.QMType = type;
        listing.setIsDbPassed(true);
        listing.setDaoDatabase(database);
        listing.setQMName(name);
        if (type == Account) listing.setQMAccountID(code);
        else listing.setQMContactID(code);
        listing.Display();
    }
    FrmActivityList& window() { return *listingWindow(); }
    std::vector<std::string> listed() {
        std::vector<std::string> summaries;
        const auto& grid = window().listGrid();
        // Collects column 3 from row 1 through listedRows.
        for (int row = 1; row <= grid.listedRows(); ++row) summaries.push_back(grid.grid().textMatrix(row, 3));
        return summaries;
    }
    // The person in the search window: a type, a name typed, OK.
    void search(const std::string& type, const std::string& name) {
        // The script is registered before the click so it runs when the modal search window
        // appears.
        desktop.user().expectWindow("SearchAccount", [=](ui::Form& form) {
            auto& searchWindow = static_cast<SearchAccount&>(form);
            searchWindow.typeList().choose(type);
            searchWindow.namePicker().nameBox().setFocus();
            searchWindow.namePicker().nameBox().type(name);
            searchWindow.okButton().click();
        });
        window().searchButton().click();
    }
};

TEST_F(ActivityListing, TheAccountsHistoryOpensUnderItsNameWithTheSixSwitches) {
    display(Account, "O'Neil Ltd", "1001");
    EXPECT_EQ(window().caption(), "Activities for O'Neil Ltd");
    EXPECT_EQ(window().nameLabel().caption(), "O'Neil Ltd");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Order for May", "Visit"}));
    const auto switches = window().switchBar().Switches();
    ASSERT_EQ(switches->Count(), 6);
    EXPECT_EQ(switches->Item(2)->sToolTipText(), "Appointmenrs");
    // The ACTY switch narrows the list to the one ACTIVITY-type row.
    window().switchBar().RaiseClick(std::nullopt, runtime::Variant(std::string("ACTY")));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Visit"}));
}

TEST_F(ActivityListing, ASearchKeepsTheListKindAndNamesTheNewRecordInTheCaption) {
    display(Account, "O'Neil Ltd", "1001");
    // The MAIL option chosen here must still apply after the search.
    window().switchBar().RaiseClick(std::nullopt, runtime::Variant(std::string("MAIL")));
    search("Account", "Birch");
    EXPECT_EQ(window().caption(), "Activities for Birch Ltd");
    EXPECT_EQ(window().listGrid().QMOption, "MAIL");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Birch prices"}));
    search("Contact", "Ann");
    // A contact found by search is joined to the prefix with " - ".
    EXPECT_EQ(window().caption(), "Activities for - Ann Lee");
    // Ann's history holds no mail, so MAIL lists nothing until ALL is chosen.
    EXPECT_EQ(listed(), (std::vector<std::string>{}));
    window().switchBar().RaiseClick(std::nullopt, runtime::Variant(std::string("ALL")));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Visit"}));
}

TEST_F(ActivityListing, ACancelledSearchOrAnEmptyNameChangesNothing) {
    display(Account, "O'Neil Ltd", "1001");
    // The first search is cancelled with Escape; the second presses OK with an empty name. Neither
    // may change the label, its tag or the list.
    desktop.user().expectWindow("SearchAccount", [](ui::Form& form) {
        form.get<ui::CommandButton>("OKay__Cmd").setFocus();
        form.get<ui::CommandButton>("OKay__Cmd").pressKey(ui::vbKeyEscape);
    });
    window().searchButton().click();
    search("Account", "");
    EXPECT_EQ(window().caption(), "Activities for O'Neil Ltd");
    EXPECT_EQ(window().nameLabel().caption(), "O'Neil Ltd");
    EXPECT_EQ(window().nameLabel().tag(), "1001");
    EXPECT_EQ(listed().size(), 2u);
}

TEST_F(ActivityListing, ASecondDisplayBringsTheOpenWindowForwardWithItsListWhileTheSharedStateMovesOn) {
    display(Account, "O'Neil Ltd", "1001");
    // The window stays on O'Neil Ltd while the shared state moves on to Ann Lee.
    display(Contact, "Ann Lee", "2001");
    EXPECT_EQ(window().caption(), "Activities for O'Neil Ltd");
    EXPECT_EQ(listed().size(), 2u);
    // A new object reads the shared values, not values of its own.
    QMActivityList reader;
    EXPECT_EQ(reader.QMName(), "Ann Lee");
    EXPECT_EQ(reader.QMContactID(), "2001");
    window().searchButton().setFocus();
    // After the window closes, the next Display builds a new window that reads the contact state.
    window().searchButton().pressKey(ui::vbKeyEscape);
    EXPECT_FALSE(window().isLoaded()) << "Esc on the search button closes the window";
    display(Contact, "Ann Lee", "2001");
    EXPECT_EQ(window().caption(), "Activities for Ann Lee");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Visit"}));
}

}  // namespace
}  // namespace activitylist
