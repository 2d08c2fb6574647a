// Every SQL text the system sends, with its values filled in, runs against a new database:
// selects open (as their callers open them), action statements execute. Where the
// sample rows make the answer plain, the number of rows found or changed is checked too.
#include "db/sql_text.h"
#include "db/tests/fresh_database.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using db::testing::FreshDatabase;

enum class Run { Snapshot, Dynaset, Execute };

struct Statement {
    const char* caller;  // the part of the system that sends it
    Run run;
    std::string sql;
    long rows;  // rows found or changed; -1 when the sample says nothing sure
};

std::ostream& operator<<(std::ostream& out, const Statement& s) { return out << s.caller << ": " << s.sql; }

// The condition of one group of addresses of the mail tracking library: three
// comparisons per address, the leading " or" removed.
std::string matchCondition(const std::vector<std::string>& addresses, bool contactPhase) {
    // The condition is built as a run of " or …" pieces, three per address, and the first " or" is
    // cut off at the end, so the result still begins with a single space.
    std::string condition;
    for (const auto& a : addresses) {
        // Only the spelling of the first comparison changes with the phase (upper-case UCASE/TRIM
        // for the contact select). The E-Mail2 and E-Mail3 comparisons are the same in both
        // phases.
        condition += contactPhase ? " or UCASE(TRIM([E-Mail])) = '" : " or Ucase(Trim([E-Mail])) = '";
        // The closing quote is followed by a space, and the next piece opens with " or", so pieces
        // are joined by two spaces.
        condition += a + "' ";
        condition += " or Ucase(Trim([E-Mail2])) = '" + a + "' ";
        condition += " or Ucase(Trim([E-Mail3])) = '" + a + "' ";
    }
    // The list must not be empty. On an empty list, condition is "" and substr(3) starts past its
    // end, so std::out_of_range is thrown. Example: for {"A"} the text " or Ucase(Trim([E-Mail]))
    // = 'A'  or …" becomes " Ucase(Trim([E-Mail])) = 'A'  or …".
    return condition.substr(3);
}

const std::vector<std::string> Addresses = {"INFO@ACME.COM", "ANNA@ACME.COM", "SALES@BRICK.ORG", "NOBODY@NOWHERE.NET",
                                            "ANNA SMITH (E-MAIL 2)"};

// The opportunity summary's condition part C, dates in the short date form dd/mm/yyyy.
const std::string C = " where Status = 'Open' and (Expecteddate >= #01/12/2001# and Expecteddate <= #31/12/2001#) and "
                      "Probability > 10";

// Each entry becomes one test instance, and every count comes from the rows inserted in
// SetUpTestSuite. For example, QMAUDIT holds E1, one M1 row and D1 for account 1001, so the
// account rename updates 3 rows. For contact 1002 it holds the other M1 row, T1 and N1, so the
// contact rename also updates 3. Both M1 rows share MailID 1007, so the mail history entries
// expect 2.
std::vector<Statement> statements() {
    // The task deletes depend on T1 having a ContactID but no AccountID. The first delete and the
    // AccountID delete therefore match 0 rows, while the ContactID delete matches 1 because 1002
    // is not in ('1005'). In the list grid, the attachment on M1 joins only the outbound 'O' row
    // of contact 1002, so the account join gives 0 and the contact join gives 1. The QMField
    // selects carry -1 because their rows come with the new database rather than from the sample
    // inserts.
    return {
        // The code generator's counter row.
        {"code generator", Run::Dynaset, "Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'", 1},
        // Master lists, empty sets for adding, the history of one item.
        {"tables", Run::Snapshot, "Select *  from QMControl where Type ='Status' order by Value", 2},
        {"tables", Run::Snapshot, "Select * from QMControl where Type = 'Currency' order by Value", 1},
        {"tables", Run::Snapshot, "Select * from QMControl where Type = 'Expense' Order by Value", 1},
        {"tables", Run::Dynaset, "Select * from QMActivity where 1 = 2", 0},
        {"tables", Run::Dynaset, "Select * from QMAudit where 1 = 2", 0},
        {"tables", Run::Dynaset, "Select * from QMAudit where EntryId = 'E1'", 1},
        // Account items.
        {"account items", Run::Snapshot, "select Account from QMACCOUNT where Account = 'Acme'", 1},
        {"account items", Run::Snapshot, "select Account from QMACCOUNT where Account = 'Acme' and AccountId <> '1001'", 0},
        {"account items", Run::Dynaset, "Select * from QMAUDIT where EntryId ='EA1' and Type='Document'", 0},
        {"account items", Run::Dynaset, "select * from QMACCOUNT where AccountID = '1001'", 1},
        {"account items", Run::Execute, "update QMAUDIT set Account ='Acme Ltd' where AccountId = '1001'", 3},
        {"account items", Run::Execute, "update QMACTIVITY set Account ='Acme Ltd' where AccountId = '1001'", 1},
        {"account items", Run::Dynaset, "select AccountId,EntryId,IsSynchronised from QMACCOUNT where AccountId ='1001'", 1},
        // Contact items.
        {"contact items", Run::Dynaset, "select * from QMCONTACT where ContactID = '1002'", 1},
        {"contact items", Run::Execute, "update QMAUDIT set Contact ='Anna Jones' where ContactId = '1002'", 3},
        {"contact items", Run::Execute, "update QMACTIVITY set Contact ='Anna Jones' where ContactId = '1002'", 1},
        {"contact items", Run::Dynaset, "select ContactId,EntryId,IsSynchronised from QMCONTACT where ContactId ='1002'", 1},
        // Activity items.
        {"activity items", Run::Dynaset, "Select * from QMOpportunity where Opportunityid = '1003'", 1},
        {"activity items", Run::Dynaset, "Select * from QMActivity where AuditNumber = '1004'", 1},
        {"activity items", Run::Dynaset, "Select * from QMAudit where EntryId = 'E1 '", 1},
        {"activity items", Run::Dynaset, "Select * from QMAccount where Accountid  = '1001'", 1},
        {"activity items", Run::Dynaset, "Select * from QMContact where Contactid  = '1002'", 1},
        {"activity items", Run::Execute, "Delete * from QMAudit where Entryid = 'E1'and CallorType = 'LINK'", 1},
        {"activity items", Run::Dynaset, "Select * from QMATTACHMENT where EntryId = 'E1'", 0},
        {"activity items", Run::Execute, "Delete * from QMAUDIT where EntryId ='D1' and Type='Document'", 1},
        // Task and note items.
        {"task and note items", Run::Execute,
         "Delete from qmAudit where EntryID = 'T1' and Type = 'TASK'  And Not (IsNull(ContactID) or ContactID = '' "
         "or ContactID = ' '  Or IsNull(AccountID) or AccountID = '' or AccountID = ' ')",
         0},
        {"task and note items", Run::Dynaset, "Select * from QMCONTACT where  ContactID in('1002','1005')", 1},
        {"task and note items", Run::Dynaset,
         "Select * from QMAudit where    EntryID = 'T1' and ContactID = '1002' and Type = 'TASK' ", 1},
        {"task and note items", Run::Execute,
         "Delete from QmAudit where  EntryID = 'T1' and Type = 'TASK' and not (isnull(ContactID  ) or ContactID  = '' "
         "or ContactID  = ' ' ) and ContactID not in('1005')",
         1},
        {"task and note items", Run::Dynaset, "Select * from QMACCOUNT where  AccountID  in('1001','1010')", 2},
        {"task and note items", Run::Dynaset,
         "Select * from QMAudit where    EntryID = 'T1' and AccountID = '1001' and Type = 'TASK' ", 0},
        {"task and note items", Run::Execute,
         "Delete from QmAudit where  EntryID = 'T1' and Type = 'TASK' and not (isnull(AccountID ) or AccountID = '' "
         "or AccountID = ' ' ) and AccountID not in('1001','1010')",
         0},
        {"task and note items", Run::Execute, "Update qmAudit set TASKID = '1006' where  EntryID = 'T1' and Type = 'TASK' ", 1},
        {"task and note items", Run::Dynaset,
         "Select * from QMAudit where  EntryID = 'T1' and Type = 'TASK'  and (IsNull(ContactID) or ContactID = '' or "
         "ContactID = ' ')  and  (IsNull(AccountID) or AccountID = '' or AccountID = ' ')",
         0},
        {"task and note items", Run::Dynaset, "select * from QMAUDIT where TaskId  ='1006'", 1},
        // Items arriving in Deleted Items.
        {"explorer watcher", Run::Dynaset, "select * from QMACTIVITY where AuditNumber ='1004'", 1},
        {"explorer watcher", Run::Dynaset, "select * from QMAUDIT where EntryId ='E1'", 1},
        {"explorer watcher", Run::Dynaset, "select * from QMAUDIT where TaskId  ='1006'", 1},
        {"explorer watcher", Run::Execute, "delete * from QMNOTES where EntryId = 'N1'", 1},
        {"explorer watcher", Run::Execute, "delete * from QMAUDIT where EntryId = 'N1'", 1},
        // Recipient matching, five addresses, three fields each.
        {"recipient matching", Run::Snapshot,
         "Select Account,AccountID,[E-MAil],[E-Mail2],[E-Mail3] from qmAccount where " + matchCondition(Addresses, false),
         2},
        {"recipient matching", Run::Snapshot,
         "Select Fullname,ContactID,Contact,[E-Mail],[E-Mail2],[E-Mail3],AccountID,Account  from qmContact where " +
             matchCondition(Addresses, true),
         1},
        // Audit records from sent and received mail.
        {"mail history", Run::Dynaset, "Select * from QMAUDIT where type = 'MAIL' ", 2},
        {"mail history", Run::Dynaset, "Select * from QmAudit where  type = 'MAIL'", 2},
        {"mail history", Run::Dynaset, "Select * from QmAudit where type = 'MAIL'", 2},
        {"mail history", Run::Dynaset, "Select * from QmAudit where Type = 'MAIL'", 2},
        {"mail history", Run::Dynaset, "Select * from QMAudit where type = 'MAIL' and MailID = 1007 and EntryID = 'M1'", 2},
        {"mail history", Run::Snapshot, "Select EntryID from qmAUDIT where EntryID = 'M1' and Type = 'MAIL'", 2},
        {"mail history", Run::Snapshot, "Select EntryID from qmMail where EntryID = 'M1'", 0},
        {"mail history", Run::Dynaset, "Select MailID from qmAudit where MailID = 1007 and type = 'MAIL'", 2},
        {"mail history", Run::Dynaset, "Select MailID from qmAudit where MailID = 1007", 2},
        {"mail history", Run::Snapshot, "Select EntryID from qmAudit where EntryID = 'M1'", 2},
        {"mail history", Run::Execute, "Update QmAudit set EntryID = 'M2'  where type = 'MAIL' and MailID = 1007", 2},
        // Attachments.
        {"mail attachments", Run::Dynaset, "Select * from QmAttachment where 1=2", 0},
        // The synchroniser.
        {"synchroniser", Run::Dynaset, "Select * from QMCONTROL where TYPE = 'SYNC' and CODE = 'DATETIME' ", 1},
        {"synchroniser", Run::Dynaset, "select * from qmControl where TYPE = 'SYNC' and CODE = 'DATETIME'", 1},
        {"contact synchronisation", Run::Dynaset, "Select * from qmContact  where EntryID = 'C1'", 1},
        {"contact synchronisation", Run::Dynaset, "select * from qmAccount where UCase(Trim(Account)) = 'BRICK & CO'", 1},
        {"contact synchronisation", Run::Dynaset, "Select * from qmContact where EntryID = 'C1'", 1},
        // The record set components' Filter.
        {"record sets", Run::Dynaset,
         "Select ACCOUNTID,ACCOUNT,[E-MAIL] from QMACCOUNT WHERE (ACCOUNT LIKE 'AC*') and IsSynchronised = '1' Order by "
         "account",
         1},
        {"record sets", Run::Dynaset, "Select ACCOUNTID,ACCOUNT from QMACCOUNT where IsSynchronised = '1' Order by account", 2},
        {"record sets", Run::Dynaset,
         "Select FIRSTNAME,[E-mail],[ZIP/PostalCode] from QMCONTACT where (FIRSTNAME LIKE 'AN*' AND [E-mail] = "
         "'ANNA@ACME.COM') and IsSynchronised = '1' order by contact",
         1},
        {"record sets", Run::Dynaset, "Select FIRSTNAME from QMCONTACT where IsSynchronised = '1' order by contact", 1},
        {"record sets", Run::Dynaset,
         "Select OPPORTUNITY,Currency from QMOPPORTUNITY where (STATUS = 'OPEN') order by account", 1},
        {"record sets", Run::Dynaset, "Select OPPORTUNITY from QMOPPORTUNITY order by account", 1},
        // The activity details control.
        {"activity details", Run::Snapshot, "Select * from QMOpportunity where accountid = '1001' ", 1},
        {"activity details", Run::Snapshot, "Select *  from QMControl where Type ='Status' order by Value", 2},
        {"activity details", Run::Snapshot, "Select *  from QMControl where Type ='Appointment' order by Value", 1},
        {"activity details", Run::Snapshot, "Select *  from QMControl where Type ='Expense' order by Value", 1},
        {"activity details", Run::Snapshot, "Select *  from QMControl where Type ='Currency' order by Value", 1},
        {"activity details", Run::Snapshot, "Select * from QMActivity where AuditNumber = '1004'", 1},
        {"activity details", Run::Snapshot, "Select * from QMOpportunity where OpportunityID = '1003'", 1},
        {"activity details", Run::Snapshot, "Select Value, Probability, ExpectedDate from QMOpportunity where OpportunityID= '1003'", 1},
        {"activity details", Run::Dynaset, "Select * from QMAudit where EntryId = 'E1 '", 1},
        {"activity details", Run::Dynaset, "Select * from QMContact where Contactid  = '1002'", 1},
        // The name picker.
        {"name picker", Run::Snapshot, "Select Account,AccountID from QMAccount where Account LIKE 'abc*' and Issynchronised = '1'",
         0},
        {"name picker", Run::Snapshot, "Select Account,AccountID from QMAccount where Account LIKE 'acme*' and Issynchronised = '1'",
         1},
        {"name picker", Run::Snapshot,
         "Select Contact,ContactID from QMContact where Contact LIKE 'Anna*' and Issynchronised = '1' and AccountID = "
         "'1001'",
         1},
        // The list grid, each option with its record clause and order.
        {"list grid", Run::Snapshot, "Select * from QMAudit where Type = 'ACTIVITY' and  AccountID = '1001' order by date desc", 1},
        {"list grid", Run::Snapshot,
         "Select * from QMAudit where Type = 'MAIL'  and  AccountID = '1001' and OpportunityID = '1003' order by date "
         "desc",
         0},
        {"list grid", Run::Snapshot, "Select * from QMAudit where Type = 'NOTE' and  ContactID = '1002' order by date desc", 1},
        {"list grid", Run::Snapshot, "Select * from QMAudit where Type = 'TASK' and  ContactID = '1002' order by date desc", 1},
        {"list grid", Run::Snapshot, "Select * from QMAudit where type <> 'Document' and  AccountID = '1001' order by date desc",
         2},
        {"list grid", Run::Snapshot,
         "select * from qmattachment,qmaudit where AccountID = '1001' and ((qmaudit.type ='MAIL' and "
         "qmaudit.Callortype ='O') or qmaudit.Type='Document') and qmattachment.entryid=qmaudit.entryid order by "
         "Createdon desc",
         0},
        {"list grid", Run::Snapshot,
         "select * from qmattachment,qmaudit where ContactID = '1002' and ((qmaudit.type ='MAIL' and "
         "qmaudit.Callortype ='O') or qmaudit.Type='Document') and qmattachment.entryid=qmaudit.entryid order by "
         "Createdon",
         1},
        {"list grid", Run::Snapshot, "Select * from QMContact where IsSynchronised = '1' and AccountID = '1001' order by firstname",
         1},
        {"list grid", Run::Snapshot, "Select * from QMOpportunity where  AccountID = '1001' order by Expecteddate desc", 1},
        // The account summary.
        {"account summary", Run::Snapshot, "Select Value from QMCONTROL where type = 'Status'", 2},
        {"account summary", Run::Snapshot,
         "Select sum(Value) as OpprValue,sum(value * Probability/100) as AvgValue from QMOPPORTUNITY" + C + " ", 1},
        {"account summary", Run::Snapshot,
         "Select count(*) as NoRec from QMOPPORTUNITY" + C + " and (contactid='' or isnull(contactid))", 1},
        {"account summary", Run::Snapshot, "Select sum(Value * Probability/100) as NetVal from QMOPPORTUNITY" + C + " and Value> 200000",
         1},
        {"account summary", Run::Snapshot, "Select count(*) as NoRec from QMOPPORTUNITY" + C + " and Value> 200000", 1},
        {"account summary", Run::Snapshot, "Select * from QMOPPORTUNITY" + C + " order by expecteddate", 1},
        // The contact entry grid.
        {"contact entry grid", Run::Dynaset, "Select * from QMCONTACT where AccountId ='1001' and IsSynchronised = '1'", 1},
        {"contact entry grid", Run::Dynaset, "Select AccountId,Account from QMCONTACT where ContactId='1002'", 1},
        // The search engine.
        {"search engine", Run::Snapshot, "Select * from QMField  where  Type = 'Account'", -1},
        {"search engine", Run::Snapshot, "Select * from QMField  where  type = 'Contact'", -1},
        {"search engine", Run::Snapshot,
         "Select AccountId, Account, EntryId, BusinessAddress, BusinessTelephoneNumber, Business2TelephoneNumber, "
         "Account from  QMACCOUNT where Issynchronised = '1' and Account Like 'a*' Order by Account",
         1},
        {"search engine", Run::Snapshot,
         "Select AccountId, Account, EntryId, BusinessAddress, BusinessTelephoneNumber, Business2TelephoneNumber, "
         "[E-Mail] from  QMACCOUNT where Issynchronised = '1' and [E-Mail] Like '*acme*' order by Account",
         1},
        {"search engine", Run::Snapshot,
         "Select ContactId, FirstName,LastName, EntryID, BusinessTelephoneNumber, Business2TelephoneNumber, "
         "BusinessAddress, [ZIP/PostalCode] from  QMCONTACT where Issynchronised = '1' and AccountID= '1001' order by "
         "FirstName",
         1},
        {"search engine", Run::Snapshot,
         "Select ContactId, FirstName,LastName, EntryID, BusinessTelephoneNumber, Business2TelephoneNumber, "
         "BusinessAddress, Contact from  QMCONTACT where Issynchronised = '1' and Contact Like 'ann*' order by FirstName",
         1},
        // Master data.
        {"master data", Run::Snapshot, "Select * from QMControl where Type = 'Status' Order by Value", 2},
        {"master data", Run::Dynaset, "Select * from QMControl where Type = 'Status ' and Code = '1011'", 1},
        // The opportunity dialog.
        {"opportunity dialog", Run::Dynaset, "Select * from qmopportunity where 1=2 ", 0},
        {"opportunity dialog", Run::Snapshot, "Select * from QMControl where Type = 'Currency' order by Value", 1},
        // Notes association.
        {"notes association", Run::Dynaset, "Select * from QMNOTES where EntryId = 'N1'", 1},
        {"notes association", Run::Dynaset, "Select * from QMAUDIT where EntryId = 'N1'", 1},
        // The file association program.
        {"file association", Run::Dynaset, "Select * from QMAudit where 1=2", 0},
        {"file association", Run::Dynaset, "select * from QMATTACHMENT where 1=2", 0},
    };
}

// All parameters share one database filled once. The count expectations hold in any order only
// because every Execute entry is rolled back.
class SentStatements : public ::testing::TestWithParam<Statement> {
protected:
    // Runs once, before the first parameter. The rows are written through the same database object
    // the test body reads.
    static void SetUpTestSuite() {
        database_ = std::make_unique<FreshDatabase>();
        auto& d = **database_;
        // Sample rows, as an administrator types them.
        d.Execute(
            "insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised, [E-mail]) values ('1001', 'Acme', "
            "'EA1', '1', 'info@acme.com')");
        // The surrounding spaces and mixed case of this E-mail2 value are matched only after Trim
        // and UCase. The account name also gives the single hit for UCase(Trim(Account)) = 'BRICK
        // & CO'.
        d.Execute(
            "insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised, [E-mail2]) values ('1010', 'Brick & "
            "Co', 'EA2', '1', ' Sales@Brick.org ')");
        // The E-mail2 value is plain text rather than an address, and it is the row the fifth
        // matching address finds.
        d.Execute(
            "insert into QMCONTACT (ContactId, Contact, FullName, FirstName, LastName, AccountId, Account, EntryId, "
            "IsSynchronised, [E-mail], [E-mail2]) values ('1002', 'Anna Smith', 'Anna Smith', 'Anna', 'Smith', '1001', "
            "'Acme', 'C1', '1', 'anna@acme.com', 'Anna Smith (E-mail 2)')");
        // The empty Contactid is what the count for (contactid='' or isnull(contactid)) finds. The
        // value 300000 passes Value > 200000. The weighted sum is 300000 * 50 / 100 = 150000.
        d.Execute(
            "insert into QMOPPORTUNITY (Opportunityid, Opportunity, Accountid, Account, Contactid, Status, "
            "Probability, [Value], Currency, Expecteddate) values ('1003', 'Big deal', '1001', 'Acme', '', 'Open', 50, "
            "300000, 'EUR', #12/31/2001#)");
        // This one activity ties account 1001, contact 1002 and opportunity 1003 to entry E1,
        // which is what the AuditNumber = '1004' selects read.
        d.Execute(
            "insert into QMACTIVITY (AuditNumber, Entryid, Accountid, Account, Contactid, Contact, Opportunityid, "
            "Opportunity, [Date], [Time], TypeofAppt, Amount, Activitydone) values ('1004', 'E1', '1001', 'Acme', "
            "'1002', 'Anna Smith', '1003', 'Big deal', #12/20/2001#, '10:00', 'Meeting', 12.5, 'N')");
        // CallOrType 'LINK' is what lets the activity-items delete on E1 remove exactly this row.
        d.Execute(
            "insert into QMAUDIT (EntryId, Type, CallOrType, AccountID, Account, [Date], Summary) values ('E1', "
            "'ACTIVITY', 'LINK', '1001', 'Acme', #12/20/2001#, 'Meeting')");
        // The inbound 'I' mail row sits on the account. It is counted by type <> 'Document' for
        // 1001 (2 with E1) but left out of the attachment join, which wants 'O'.
        d.Execute(
            "insert into QMAUDIT (EntryId, Type, CallOrType, AccountID, Account, MailID, [Date]) values ('M1', 'MAIL', "
            "'I', '1001', 'Acme', 1007, #12/21/2001#)");
        // The outbound copy of M1, on the contact, is the only row the contact attachment join
        // returns.
        d.Execute(
            "insert into QMAUDIT (EntryId, Type, CallOrType, ContactID, Contact, MailID, [Date], CreatedOn) values "
            "('M1', 'MAIL', 'O', '1002', 'Anna Smith', 1007, #12/21/2001#, #12/21/2001#)");
        // No AccountID is given, so that field stays null, which decides every task delete and the
        // unlinked-task select.
        d.Execute(
            "insert into QMAUDIT (EntryId, Type, ContactID, Contact, TaskID) values ('T1', 'TASK', '1002', 'Anna Smith', "
            "'1006')");
        d.Execute("insert into QMAUDIT (EntryId, Type, ContactID, Contact) values ('N1', 'NOTE', '1002', 'Anna Smith')");
        // The Document row is removed by the D1 delete and excluded by the list grid's type <>
        // 'Document'.
        d.Execute("insert into QMAUDIT (EntryId, Type, AccountID, Account) values ('D1', 'Document', '1001', 'Acme')");
        // The only attachment belongs to M1, so the selects on E1 attachments find none.
        d.Execute("insert into QMATTACHMENT values ('M1', '1008', 'offer.doc', 'offer.doc', 1234)");
        d.Execute("insert into QMNOTES values ('N1', 'Contact', '1002')");
        // The two Status rows give the count of 2 in every Status list.
        d.Execute("insert into QMCONTROL values ('Status', '1011', 'Open')");
        d.Execute("insert into QMCONTROL values ('Status', '1015', 'Won')");
        d.Execute("insert into QMCONTROL values ('Currency', '1012', 'EUR')");
        d.Execute("insert into QMCONTROL values ('Appointment', '1013', 'Meeting')");
        d.Execute("insert into QMCONTROL values ('Expense', '1014', 'Travel')");
        // Together with the counter row the new database brings, this gives each SYNC/DATETIME
        // select its single row.
        d.Execute("insert into QMCONTROL values ('SYNC', 'DATETIME', '31/12/2001~10:00')");
    }
    // Runs after the last parameter and releases the shared database.
    static void TearDownTestSuite() { database_.reset(); }
    // Static because SetUpTestSuite and TearDownTestSuite are static, and it is shared by every
    // instance of the suite.
    static std::unique_ptr<FreshDatabase> database_;
};

std::unique_ptr<FreshDatabase> SentStatements::database_;

// A type of its own, so the catch below swallows only this deliberate throw. Any other exception
// from Execute still propagates and fails the test.
struct Undo {};

TEST_P(SentStatements, RunsAgainstANewDatabase) {
    const Statement& s = GetParam();
    auto& d = **database_;
    switch (s.run) {
        case Run::Snapshot:
        case Run::Dynaset: {
            // Both branches yield the same record set type, so the count check and the walk below
            // serve selects of either kind.
            auto rs = s.run == Run::Snapshot ? d.CreateSnapshot(s.sql) : d.CreateDynaset(s.sql);
            // Entries marked -1 are opened and read but their count is not compared.
            if (s.rows >= 0) {
                EXPECT_EQ(rs->RecordCount(), s.rows);
            }
            // Reading every value of every row makes the statement fetch and convert each column,
            // not just open.
            for (; !rs->Eof(); rs->MoveNext()) {
                for (auto& field : rs->Fields()) field.Value();
            }
            break;
        }
        case Run::Execute:
            // Each action statement runs on the sample rows as they are and is undone afterwards.
            try {
                d.RunIndivisibly([&] {
                    d.Execute(s.sql);
                    if (s.rows >= 0) {
                        // Checked inside the run, because the lambda never returns normally: the
                        // throw below always ends it.
                        EXPECT_EQ(d.RecordsAffected(), s.rows);
                    }
                    // Throwing ends the indivisible run without completing it, which the code
                    // relies on to undo the change. Later entries then still see the sample rows
                    // unchanged; for example, the notes association selects still find N1 after
                    // the N1 deletes.
                    throw Undo{};
                });
            } catch (const Undo&) {
            }
            break;
    }
}

// statements() is called once at registration. Each entry runs under the System prefix and is
// printed through the operator<< above when it fails.
INSTANTIATE_TEST_SUITE_P(System, SentStatements, ::testing::ValuesIn(statements()));

}  // namespace
