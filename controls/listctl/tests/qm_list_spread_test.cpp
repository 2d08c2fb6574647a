// The list grid on a window over the installation's database: what each option lists and in which
// order, the documents section of "ALL", listings that leave nothing of the one before, the
// combinations that list nothing, the highlight, and the message for an item that cannot be found.
#include "controls/listctl/qm_list_spread.h"
#include "dialogs/searchdlg/tests/search_fixture.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

namespace listctl {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// Fixture: account 1001 with two contacts and a history of one activity, three mails, a note, a
// task and a document, each on its own December day, so the order of every listing can be checked
// by date.
class ListGrid : public searchdlg::testing::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        addAccount("1001", "Birch Ltd");
        // The CRLF in the address is kept here so the CONT case can show it joined with a comma.
        addContact("2001", "Ann", "Lee", "1001", {{"BusinessAddress", "1 Quay St\r\nCork"}, {"BusinessAddressCity", "Cork"}});
        // Not synchronised, so the CONT listing of account 1001 leaves Bo Berg out.
        addContact("2002", "Bo", "Berg", "1001", {{"IsSynchronised", "0"}});
        // Newest first: the dates run from the 1st to the 6th of December.
        audit("E1", "ACTIVITY", "Visit", "1", "Visit\r\nsite", "", "Roof");
        audit("", "MAIL", "I", "2", "Price list", "7001");
        audit("", "MAIL", "O", "3", "Quote", "7002");
        audit("E4", "NOTE", "", "4", "Call back\r\nafter lunch");
        audit("E5", "TASK", "", "5", "Send\r\nsamples");
        audit("", "MAIL", "X", "6", "Odd direction", "7003");
        audit("D1", "Document", "", "7", "plan.pdf");
        // The document row and mail 7002 each get one attachment. quote.txt has no size, so its
        // size cell stays empty.
        attachment("D1", "plan.pdf", "2048");
        attachment("7002", "quote.txt", "");
        // The mail rows were inserted with an empty EntryId. Giving mail 7002 the EntryId of its
        // attachment ties quote.txt to that mail, so DOCU lists it dated the 3rd with type MAIL.
        database->Execute("update QMAUDIT set EntryId = '7002' where MailID = 7002");
        // The database is handed to the grid before the window is shown.
        grid.setDaoDatabase(database);
        host.show();
    }
    void TearDown() override {
        // The scripted user's expectations are checked first, while the host and its grid still
        // exist.
        desktop.user().verifyDone();
        host.unload();
        SearchTest::TearDown();
    }
    // Every audit row belongs to account 1001 and contact 2001, Ann Lee. Day 3 becomes the Jet
    // date literal #12/3/2001#, month first, which the grid shows as 03/12/2001. A mail identifier
    // goes in unquoted, or Null when none is given.
    void audit(const std::string& entryId, const std::string& type, const std::string& callOrType, const std::string& day,
               const std::string& summary, const std::string& mailId = "", const std::string& opportunity = "") {
        database->Execute("insert into QMAUDIT (EntryId, Type, CallOrType, AccountID, Account, ContactID, Contact, "
                          "[Date], CreatedOn, Summary, MailID, Opportunity) values (" +
                          db::sqlText(entryId) + ", " + db::sqlText(type) + ", " + db::sqlText(callOrType) +
                          ", '1001', 'Birch Ltd', '2001', 'Ann Lee', #12/" + day + "/2001#, #12/" + day + "/2001#, " +
                          db::sqlText(summary) + ", " + (mailId.empty() ? "Null" : mailId) + ", " +
                          db::sqlText(opportunity) + ")");
    }
    // AttachmentId is A followed by the entry id, both file names are the same, and an empty size
    // becomes Null.
    void attachment(const std::string& entryId, const std::string& name, const std::string& size) {
        database->Execute("insert into QMATTACHMENT (EntryId, AttachmentId, OldFileName, NewFileName, FileSize) values (" +
                          db::sqlText(entryId) + ", 'A" + entryId + "', " + db::sqlText(name) + ", " + db::sqlText(name) +
                          ", " + (size.empty() ? "Null" : size) + ")");
    }
    // QMAccountid carries the record's identifier whatever the type, an account's or a contact's.
    void list(int type, const std::string& id, const std::string& option) {
        grid.QMType = type;
        grid.QMAccountid = id;
        grid.QMOption = option;
        grid.List();
    }
    // Every row below the header as shown, hidden column 0 first.
    Lines rows() const {
        Lines lines;
        // Starts at row 1, so a listing with no rows still yields the one blank row the grid
        // keeps.
        for (int row = 1; row < grid.grid().rows(); ++row) {
            std::vector<std::string> cells;
            for (int col = 0; col < grid.grid().cols(); ++col) cells.push_back(grid.grid().textMatrix(row, col));
            lines.push_back(std::move(cells));
        }
        return lines;
    }
    std::vector<std::string> headers() const {
        std::vector<std::string> shown;
        // Column 0 is hidden and left out, so the first shown header is at index 0.
        for (int col = 1; col < grid.grid().cols(); ++col) shown.push_back(grid.grid().textMatrix(0, col));
        return shown;
    }

    ui::Form host{"Host"};
    QMListSpread& grid = host.add<QMListSpread>("QMListSpread1");
};

TEST_F(ListGrid, EachOptionListsItsRowsNewestFirstUnderItsHeaders) {
    const struct {
        int type;
        std::string option;
        std::vector<std::string> headers;
        Lines rows;
    } cases[] = {
        {Account, "ACTY", {"Date", "Type", "Summary", "Contact", "Opportunity"},
         {{"E1", "01/12/2001", "Activity", "Visit\r\nsite", "Ann Lee", "Roof"}}},
        {Contact, "MAIL", {"Date", "Type", "Summary", "Contact"},
         {{"7003", "06/12/2001", "", "Odd direction", "Ann Lee"},
          {"7002", "03/12/2001", "Out-going Mail", "Quote", "Ann Lee"},
          {"7001", "02/12/2001", "In-coming Mail", "Price list", "Ann Lee"}}},
        {Account, "NOTE", {"Date", "Type", "Summary"}, {{"E4", "04/12/2001", "Note", "Call back after lunch"}}},
        {Account, "TASK", {"Date", "Type", "Summary"}, {{"E5", "05/12/2001", "Task", "Send\r\nsamples"}}},
        {Account, "DOCU", {"Date", "Type", "Document Name", "Size (Bytes)"},
         {{"", "07/12/2001", "Document", "plan.pdf", "2,048.00"}, {"", "03/12/2001", "MAIL", "quote.txt", ""}}},
        {Account, "CONT", {"First Name", "Last Name", "Business Address", "City", "Country"},
         {{"E2001", "Ann", "Lee", "1 Quay St, Cork", "Cork", ""}}},
    };
    for (const auto& c : cases) {
        // Account listings are for 1001; the contact listing is for Ann Lee, 2001.
        list(c.type, c.type == Account ? "1001" : "2001", c.option);
        EXPECT_EQ(headers(), c.headers) << c.option;
        EXPECT_EQ(rows(), c.rows) << c.option;
    }
}

TEST_F(ListGrid, AllListsTheHistoryThenItsDocumentsOldestFirstAndSummariesFromTheFirstNoteOnOneLine) {
    // Worked layout: six history rows fill rows 1 to 6, row 7 is blank, row 8 holds the title in
    // column 3 and row 9 the section's headers, so the two documents start at row 10. Summaries
    // from the note's row downward lose their line breaks while the task above it keeps its break.
    // The documents run oldest first, unlike the history.
    list(Account, "1001", "ALL");
    EXPECT_EQ(rows(), (Lines{{"7003", "06/12/2001", "", "Odd direction", "Ann Lee", ""},
                             {"E5", "05/12/2001", "Task", "Send\r\nsamples", "Ann Lee", ""},
                             {"E4", "04/12/2001", "Note", "Call back after lunch", "Ann Lee", ""},
                             {"7002", "03/12/2001", "Out-going Mail", "Quote", "Ann Lee", ""},
                             {"7001", "02/12/2001", "In-coming Mail", "Price list", "Ann Lee", ""},
                             {"E1", "01/12/2001", "Activity", "Visit site", "Ann Lee", "Roof"},
                             {"", "", "", "", "", ""},
                             {"", "", "", "Associated Documents", "", ""},
                             {"", "Date", "Type", "Document Name", "Size", ""},
                             {"", "03/12/2001", "MAIL", "quote.txt", "", ""},
                             {"", "07/12/2001", "Document", "plan.pdf", "2,048.00 Bytes", ""}}));
    EXPECT_EQ(grid.listedRows(), 6);
    EXPECT_EQ(grid.documentsFrom(), 10);
    EXPECT_EQ(grid.documentRows(), 2);
}

TEST_F(ListGrid, AShorterListingLeavesNoRowsOfTheOneBeforeAndAnEmptyOneOnlyItsHeaders) {
    list(Account, "1001", "ALL");
    // After the eleven rows of ALL, NOTE must leave exactly its one row. Account 1002 has no
    // history, so MAIL leaves only the grid's one blank row, five cells wide counting column 0.
    list(Account, "1001", "NOTE");
    EXPECT_EQ(rows().size(), 1u);
    list(Account, "1002", "MAIL");
    EXPECT_EQ(headers(), (std::vector<std::string>{"Date", "Type", "Summary", "Contact"}));
    EXPECT_EQ(rows(), (Lines{{"", "", "", "", ""}}));
}

TEST_F(ListGrid, CombinationsThatCannotBeListedShowTheHeadersOverNoRows) {
    const struct {
        int type;
        std::string option, sql;
    } cases[] = {
        {Contact, "CONT", ""},
        {AllOpportunities, "ACTY", ""},
        {Account, "SOMETHING", ""},
        {AllOpportunities, "OPPR", ""},
    };
    for (const auto& c : cases) {
        // Listing ALL first puts rows in the grid, so each case proves they are cleared.
        list(Account, "1001", "ALL");
        // QMGetSql is empty in every case, so even opportunities of all accounts have no statement
        // to run.
        grid.QMGetSql = c.sql;
        list(c.type, "1001", c.option);
        EXPECT_EQ(rows().size(), 1u) << c.option;
        EXPECT_EQ(grid.listedRows(), 0) << c.option;
    }
}

TEST_F(ListGrid, AnIdentifierIsOneValueAndAnOpportunityNarrowsAnAccountsHistory) {
    // The quote and the or-clause stay inside the one identifier value, so no row matches.
    list(Account, "1001' or '1' = '1", "ALL");
    EXPECT_EQ(grid.listedRows(), 0);
    // The opportunity stays set for the next listing; with only E1 tied to 9, ALL lists one row.
    grid.QMOpportunityID = "9";
    database->Execute("update QMAUDIT set OpportunityID = '9' where EntryId = 'E1'");
    list(Account, "1001", "ALL");
    EXPECT_EQ(grid.listedRows(), 1);
}

TEST_F(ListGrid, OpportunitiesOfAllAccountsComeFromTheHostsQueryWithTheAccountColumn) {
    database->Execute("insert into QMOPPORTUNITY (Opportunityid, Opportunity, Accountid, Account, Status, Probability, "
                      "[Value], Notes) values ('3001', 'Roof', '1001', 'Birch Ltd', 'Open', 50, 1234.5, 'n')");
    // Opportunities of all accounts run the host's QMGetSql and show the account name first.
    // Column 0 holds the Notes value, the fifth shown cell is empty, and the value gets two
    // decimals.
    grid.QMGetSql = "Select * from QMOPPORTUNITY order by expecteddate";
    list(AllOpportunities, "", "OPPR");
    EXPECT_EQ(headers()[0], "Account Name");
    EXPECT_EQ(rows(), (Lines{{"n", "Birch Ltd", "Roof", "Open", "", "50", "1,234.50"}}));
    list(Account, "1001", "OPPR");
    // For one account the row keeps the same seven cells, but the account cell is empty.
    EXPECT_EQ(rows(), (Lines{{"n", "", "Roof", "Open", "", "50", "1,234.50"}}));
}

TEST_F(ListGrid, NothingIsHighlightedBeforeARowWasListedAndAnOddMailKeepsTheKindChosenBefore) {
    // Account 1002 lists nothing, so the blank row 1 must not be highlighted.
    list(Account, "1002", "ALL");
    EXPECT_NE(grid.grid().backColorAt(1, 2), ui::vbHighlight);
    list(Account, "1001", "MAIL");
    EXPECT_EQ(grid.grid().backColorAt(1, 2), ui::vbHighlight) << "the first row of a listing is highlighted";
    // Row 2 is 7002, the outgoing mail.
    grid.grid().clickCell(2, 2);
    EXPECT_EQ(grid.chosen().kind, "Mail");
    EXPECT_EQ(grid.chosen().direction, "O");
    // Row 1 is 7003, whose direction X gives an empty type: the id changes, but kind and direction
    // stay those of the click before.
    grid.grid().clickCell(1, 2);
    EXPECT_EQ(grid.chosen().id, "7003");
    EXPECT_EQ(grid.chosen().direction, "O") << "an empty type keeps the kind and direction";
}

TEST_F(ListGrid, ARowWhoseItemCannotBeFoundSaysSo) {
    // Neither the document plan.pdf, with an empty column 0, nor the note E4 is found behind its
    // row, so each double-click brings up the message box, which the scripted user closes with OK.
    for (const std::string option : {"DOCU", "NOTE"}) {
        list(Account, "1001", option);
        grid.grid().clickCell(1, 2);
        // The box is expected before the double-click that raises it.
        desktop.user().expectBox({.text = "This item has been moved or deleted.", .answer = ui::vbOK,
                                  .caption = "Quillmark", .buttons = ui::vbOKOnly});
        grid.grid().doubleClickCell(1, 2);
    }
}

}  // namespace
}  // namespace listctl
