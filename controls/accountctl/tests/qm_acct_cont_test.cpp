// The account summary on a window over the installation's database, driven as a person drives it:
// the account and contact views with stepping, Go and the advanced search, the switch bar choosing
// the list, and the opportunity view's totals.
#include "controls/accountctl/qm_acct_cont.h"
#include "controls/listctl/qm_list_spread.h"
#include "controls/switchbar/ov_switch_bar.h"
#include "datacomp/masters.h"
#include "dialogs/searchdlg/tests/search_fixture.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

namespace accountctl {
namespace {

// Fixture with a Host form holding one QMAcctCont over the search fixture's database. The data is
// three accounts, one contact under account 1001 and two audit entries for that account.
class AccountSummary : public searchdlg::testing::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Registered before any test, so objects of these classes can be created through the
        // registry while the summary runs.
        datacomp::registerMastersClass();
        searchdlg::registerSearchEngineClass();
        // Alder has only a second number and Cedar has none. Birch's mailing address has a CR LF
        // that the summary shows as ", ".
        addAccount("1001", "Birch Ltd", {{"BusinessTelephoneNumber", "555-1"}, {"Business2TelephoneNumber", "555-2"},
                                         {"MailingAddress", "PO Box 1\r\nCork"}});
        addAccount("1002", "Alder Ltd", {{"Business2TelephoneNumber", "555-9"}});
        addAccount("1003", "Cedar Ltd");
        addContact("2001", "Ann", "Lee", "1001", {{"Account", "Birch Ltd"}, {"BusinessTelephoneNumber", "555-3"},
                                                  {"AssistantName", "Bo"}, {"MobileTelephoneNumber", "087"}});
        // The mail entry names contact 2001, while the activity names only the account. That is
        // why the contact view's activity list is empty but its mail list is not. Dates in # marks
        // are month first.
        database->Execute("insert into QMAUDIT (EntryId, Type, CallOrType, AccountID, ContactID, Contact, [Date], "
                          "Summary, MailID) values ('M1', 'MAIL', 'I', '1001', '2001', 'Ann Lee', #12/1/2001#, "
                          "'Price list', 7001)");
        database->Execute("insert into QMAUDIT (EntryId, Type, AccountID, [Date], Summary) values "
                          "('A1', 'ACTIVITY', '1001', #12/2/2001#, 'Visit')");
        host.show();
    }
    void TearDown() override {
        // The user's queued boxes and windows are checked before the form is unloaded.
        desktop.user().verifyDone();
        host.unload();
        SearchTest::TearDown();
    }
    // Each test sets the list type first, then calls Display and then Load.
    void open(int view) {
        summary.QMListType = view;
        summary.Display();
        summary.Load();
    }
    std::string shown(const char* label) const { return summary.label(label).caption(); }
    // Gathers column 3 of rows 1 up to listedRows, the summary text of each listed entry.
    std::vector<std::string> listed() const {
        std::vector<std::string> summaries;
        const auto& grid = summary.listGrid();
        for (int row = 1; row <= grid.listedRows(); ++row) summaries.push_back(grid.grid().textMatrix(row, 3));
        return summaries;
    }
    void typeAndGo(const std::string& text) {
        summary.searchBox().setText(text);
        summary.label("Goim__Img").click();
    }
    // Queues the expected box with the product caption and a lone OK button. It must be queued
    // before the action that raises it.
    void expectMessage(const std::string& text) {
        desktop.user().expectBox({.text = text, .answer = ui::vbOK, .caption = "Quillmark", .buttons = ui::vbOKOnly});
    }
    void addOpportunity(const std::string& id, const std::string& status, int probability, double value,
                        const std::string& expected, const std::string& contact) {
        database->Execute("insert into QMOPPORTUNITY (Opportunityid, Opportunity, Accountid, Account, Contactid, Status, "
                          "Probability, [Value], Expecteddate) values (" + db::sqlText(id) + ", 'O" + id +
                          "', '1001', 'Birch Ltd', " + db::sqlText(contact) + ", " + db::sqlText(status) + ", " +
                          std::to_string(probability) + ", " + std::to_string(value) + ", #" + expected + "#)");
    }

    ui::Form host{"Host"};
    QMAcctCont& summary = host.add<QMAcctCont>("QMAcctCont1");
};

TEST_F(AccountSummary, TheAccountViewShowsTheFirstAccountWithItsHistoryAndStepsThroughTheOthers) {
    open(Account);
    // Accounts step in name order, Alder, Birch and Cedar, so Alder comes first even though it was
    // added second.
    EXPECT_EQ(shown("Name__Lbl"), "Alder Ltd");
    EXPECT_EQ(shown("Tele__Lbl"), "") << "a second number alone gives no telephone line";
    EXPECT_EQ(summary.switchBar().Switches()->Count(), 8);
    summary.label("Back__Img").click();
    EXPECT_EQ(shown("Name__Lbl"), "Alder Ltd") << "Previous at the first account keeps it";
    summary.label("Forw__Img").click();
    EXPECT_EQ(shown("Name__Lbl"), "Birch Ltd");
    EXPECT_EQ(shown("Tele__Lbl"), "555-1,555-2");
    EXPECT_EQ(shown("Post__Lbl"), "PO Box 1, Cork");
    // Visit, dated 2 December, is listed above Price list, dated 1 December.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Visit", "Price list"}));
    summary.label("Forw__Img").click();
    summary.label("Forw__Img").click();
    EXPECT_EQ(shown("Name__Lbl"), "Cedar Ltd") << "Next at the last account keeps it";
}

TEST_F(AccountSummary, GoFindsByTheStartOfTheNameAndSaysWhenThereIsNothingToFind) {
    open(Account);
    // Two spaces count as no search characters, so the queued box answers the first Go.
    expectMessage("Enter search character(s).");
    typeAndGo("  ");
    // "ced" matches the start of "Cedar Ltd" regardless of case.
    typeAndGo("ced");
    EXPECT_EQ(shown("Name__Lbl"), "Cedar Ltd");
    EXPECT_EQ(summary.shownCode(), "1003");
    expectMessage("There is no matching Account");
    typeAndGo("Zed");
    EXPECT_EQ(shown("Name__Lbl"), "Cedar Ltd");
    // "*" brings back the first account by name.
    typeAndGo("*");
    EXPECT_EQ(shown("Name__Lbl"), "Alder Ltd");
    summary.searchBox().setText("");
    summary.searchBox().setFocus();
    // Typed key by key: the apostrophe, the bar and the double quote are each dropped.
    summary.searchBox().type("O'Ne|\"il");
    EXPECT_EQ(summary.searchBox().text(), "ONeil") << "the three characters cannot be typed";
}

TEST_F(AccountSummary, TheContactViewShowsItsOwnFieldsAndTheSwitchBarChoosesTheList) {
    open(Contact);
    EXPECT_EQ(shown("Name__Lbl"), "Ann Lee");
    EXPECT_EQ(shown("Tele__Lbl"), "555-3");
    EXPECT_EQ(shown("Mobi__Lbl"), "087");
    EXPECT_EQ(shown("Post__Lbl"), "Birch Ltd");
    EXPECT_EQ(shown("Asst__Lbl"), "Bo");
    EXPECT_EQ(shown("Web"), "E-Mail  :");
    EXPECT_EQ(summary.switchBar().Switches()->Count(), 6);
    // Clicking a switch by its key sets the list grid's option to that key.
    summary.switchBar().RaiseClick(std::nullopt, runtime::Variant(std::string("ACTY")));
    EXPECT_EQ(summary.listGrid().QMOption, "ACTY");
    EXPECT_TRUE(listed().empty()) << "the activity is the account's, not the contact's";
    summary.switchBar().RaiseClick(std::nullopt, runtime::Variant(std::string("MAIL")));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Price list"}));
}

TEST_F(AccountSummary, AnAdvancedSearchCancelledLeavesTheRecordShown) {
    open(Account);
    summary.label("Forw__Img").click();
    // Closing the search window without a choice counts as a cancel.
    desktop.user().expectWindow("Search Accounts", [](ui::Form& window) { window.close(); });
    summary.label("Advs__Img").click();
    EXPECT_EQ(shown("Name__Lbl"), "Birch Ltd");
}

TEST_F(AccountSummary, TheOpportunityViewTotalsAStatusInTheDateRangeAboveTheProbability) {
    database->Execute("insert into QMCONTROL (TYPE, CODE, [Value]) values ('Status', '9001', 'Open')");
    summary.label("Oppr__Img").click();
    EXPECT_EQ(summary.totals().gross, "0");
    EXPECT_EQ(summary.totals().probability, "0 %.");
    EXPECT_EQ(summary.probabilityList().listCount(), 10);
    // The clock stands on 31 December 2001: the range runs to 30 January 2002.
    addOpportunity("3001", "Open", 50, 1000, "1/15/2002", "");
    addOpportunity("3002", "Open", 100, 300000, "1/20/2002", "2001");
    addOpportunity("3003", "Open", 10, 5000, "1/20/2002", "") ;
    addOpportunity("3004", "Open", 90, 7000, "3/1/2002", "");
    addOpportunity("3005", "Won", 90, 7000, "1/2/2002", "");
    summary.label("Oppr__Img").click();
    EXPECT_EQ(summary.probabilityList().listCount(), 10) << "the entries are not added twice";
    // Open and in range: 3001, 3002 and 3003. 3004 falls after the range and 3005 is Won. 3003's
    // 10 % is left out, so gross is 1,000 + 300,000 = 301,000 and net is 500 + 300,000 = 300,500.
    // The probability is 300,500 / 301,000 = 99.83 %. Only 3001 lacks a contact.
    summary.label("Gogo__Img").click();
    EXPECT_EQ(summary.totals().gross, "301,000.00");
    EXPECT_EQ(summary.totals().net, "300,500.00");
    EXPECT_EQ(summary.totals().probability, "99.83 %.");
    EXPECT_EQ(summary.totals().withoutContact, "There is 1 opportunity for which there is no Contact.\r\n");
    EXPECT_EQ(summary.totals().large, "One opportunity worth over 200,000.00 gross and net of 300,000.00.");
    // O3001, expected 15 January, comes before O3002, expected 20 January.
    EXPECT_EQ(summary.listGrid().listedRows(), 2);
    EXPECT_EQ(summary.listGrid().grid().textMatrix(1, 2), "O3001") << "by expected date";
}

TEST_F(AccountSummary, TheListGridsHeightKeepsToWholeRowsUnlessItIsAWholeMultipleAlready) {
    const struct {
        double controlHeight, gridHeight;
    } cases[] = {{5000 + 2400, 2400}, {5000 + 2500, 10 * 240 - 70}, {4000, 0}};
    for (const auto& c : cases) {
        summary.move(0, 0, 8268, c.controlHeight);
        EXPECT_EQ(summary.listGrid().height(), c.gridHeight) << c.controlHeight;
    }
}

}  // namespace
}  // namespace accountctl
