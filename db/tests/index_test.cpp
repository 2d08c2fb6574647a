// Every lookup the system issues has an index behind it: the engine's plan searches, never scans.
#include "db/tests/fresh_database.h"

#include <gtest/gtest.h>

namespace {

using db::testing::FreshDatabase;

// One case: a statement the system issues, and text that must appear in its plan, found by
// substring, so a prefix such as QMAUDIT_ accepts any index of that table.
struct Lookup {
    const char* sql;
    const char* index;  // an index the plan must use
};

// Lets gtest print the statement when a case fails.
std::ostream& operator<<(std::ostream& out, const Lookup& l) { return out << l.sql; }

class Lookups : public ::testing::TestWithParam<Lookup> {
protected:
    // One database serves all cases; it is made on first use and kept until the program exits, and
    // no case writes rows, so the cases cannot affect each other.
    static FreshDatabase& database() {
        static FreshDatabase d;
        return d;
    }
};

TEST_P(Lookups, SearchThroughAnIndex) {
    const auto& l = GetParam();
    // The plan lines are joined with newlines, so one find covers them all and a failure prints
    // the whole plan.
    const auto plan = database()->QueryPlan(l.sql);
    std::string all;
    for (const auto& line : plan) all += line + "\n";
    // A full scan anywhere in the plan fails the case, even if another step uses the index.
    EXPECT_EQ(all.find("SCAN TABLE"), std::string::npos) << all;
    // std::string::find is case-sensitive, so the index name must appear in the plan exactly as
    // written.
    EXPECT_NE(all.find(l.index), std::string::npos) << all;
}

// Nine conditions over the three e-mail key expressions, joined by OR; the case checks that the
// plan names the E-mail3 key index.
const std::string Match5 =
    "Select Account,AccountID,[E-MAil],[E-Mail2],[E-Mail3] from qmAccount where Ucase(Trim([E-Mail])) = 'A@X.COM'  or "
    "Ucase(Trim([E-Mail2])) = 'A@X.COM'  or Ucase(Trim([E-Mail3])) = 'A@X.COM'  or Ucase(Trim([E-Mail])) = 'B@X.COM'  or "
    "Ucase(Trim([E-Mail2])) = 'B@X.COM'  or Ucase(Trim([E-Mail3])) = 'B@X.COM'  or Ucase(Trim([E-Mail])) = 'C@X.COM'  or "
    "Ucase(Trim([E-Mail2])) = 'C@X.COM'  or Ucase(Trim([E-Mail3])) = 'C@X.COM' ";

// Several expected names are prefixes: QMCONTROL_Type passes with either of that table's two
// indexes. The statements keep the forms the system sends, including blanks inside quotes,
// differing case of names, LIKE, IN, order by and a two-table join.
INSTANTIATE_TEST_SUITE_P(
    TheSystemsLookups, Lookups,
    ::testing::Values(
        Lookup{"Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'", "QMCONTROL_Type"},
        Lookup{"Select * from QMControl where Type = 'Status ' and Code = '1008'", "QMCONTROL_TypeCode"},
        Lookup{"Select *  from QMControl where Type ='Status' order by Value", "QMCONTROL_TypeValue"},
        Lookup{"Select * from QMAudit where EntryId = 'E1 '", "QMAUDIT_EntryId"},
        Lookup{"Select MailID from qmAudit where MailID = 1007 and type = 'MAIL'", "QMAUDIT_MailID"},
        Lookup{"Select * from QMAudit where type = 'MAIL' and MailID = 1007 and EntryID = 'M1'", "QMAUDIT_"},
        Lookup{"select * from QMAUDIT where TaskId  ='1006'", "QMAUDIT_TaskID"},
        Lookup{"Select * from QMAudit where Type = 'MAIL'  and  AccountID = '1001' order by date desc",
               "QMAUDIT_AccountID"},
        Lookup{"Select * from QMAudit where Type = 'NOTE' and  ContactID = '1002' order by date desc",
               "QMAUDIT_ContactID"},
        Lookup{"Select EntryID from qmMail where EntryID = 'M1'", "qmMail_EntryID"},
        Lookup{"select * from QMACCOUNT where AccountID = '1001'", "QMACCOUNT_AccountId"},
        Lookup{"select Account from QMACCOUNT where Account = 'Acme'", "QMACCOUNT_Account"},
        Lookup{"select * from qmAccount where UCase(Trim(Account)) = 'ACME'", "QMACCOUNT_AccountKey"},
        Lookup{"Select Account,AccountID from QMAccount where Account LIKE 'abc*' and Issynchronised = '1'",
               "QMACCOUNT_Account"},
        Lookup{"Select AccountId, Account, EntryId, BusinessAddress, BusinessTelephoneNumber, Business2TelephoneNumber, "
               "[Account] from  QMACCOUNT where Issynchronised = '1' and [Account] Like 'O''N*' order by Account",
               "QMACCOUNT_Account"},
        Lookup{"select * from QMCONTACT where ContactID = '1002'", "QMCONTACT_ContactId"},
        Lookup{"Select * from qmContact  where EntryID = 'C1'", "QMCONTACT_EntryId"},
        Lookup{"Select * from QMCONTACT where AccountId ='1001' and IsSynchronised = '1'", "QMCONTACT_AccountId"},
        Lookup{"Select Contact,ContactID from QMContact where Contact LIKE 'ann*' and Issynchronised = '1'",
               "QMCONTACT_Contact"},
        Lookup{"Select * from QMCONTACT where  ContactID in('1002','1005')", "QMCONTACT_ContactId"},
        Lookup{"Select * from QMActivity where AuditNumber = '1004'", "QMACTIVITY_AuditNumber"},
        Lookup{"Select * from QMOpportunity where Opportunityid = '1003'", "QMOPPORTUNITY_Opportunityid"},
        Lookup{"Select * from QMOpportunity where accountid = '1001' ", "QMOPPORTUNITY_Accountid"},
        Lookup{"Select * from QMNOTES where EntryId = 'N1'", "QMNOTES_Entryid"},
        Lookup{"Select * from QMATTACHMENT where EntryId = 'M1'", "QMATTACHMENT_EntryId"},
        Lookup{"select * from qmattachment,qmaudit where ContactID = '1002' and ((qmaudit.type ='MAIL' and "
               "qmaudit.Callortype ='O') or qmaudit.Type='Document') and qmattachment.entryid=qmaudit.entryid "
               "order by Createdon",
               "QMATTACHMENT_EntryId"},
        Lookup{Match5.c_str(), "QMACCOUNT_Email3Key"},
        Lookup{"Select Fullname,ContactID,Contact,[E-Mail],[E-Mail2],[E-Mail3],AccountID,Account  from qmContact where "
               "UCASE(TRIM([E-Mail])) = 'A@X.COM'  or Ucase(Trim([E-Mail2])) = 'A@X.COM'  or Ucase(Trim([E-Mail3])) = "
               "'A@X.COM' ",
               "QMCONTACT_Email2Key"}));

}  // namespace
