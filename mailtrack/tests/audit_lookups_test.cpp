// Whether a mail is recorded already, by its entry identifier or its mail code.
#include "db/sql_text.h"
#include "mailtrack/tests/updt_mail_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mailtrack {
namespace {

using testing::UpdtMailTest;

class RecordedMail : public UpdtMailTest {
protected:
    void addRow(const std::string& type, const std::string& callOrType, int mailId, const std::string& entryId) {
        database->Execute("insert into QMAudit (Type, CallOrType, MailID, EntryID) values (" + db::sqlText(type) +
                          ", " + db::sqlText(callOrType) + ", " + std::to_string(mailId) + ", " +
                          db::sqlText(entryId) + ")");
    }
    bool anyLog() {
        return std::filesystem::exists(installation.path("D:\\QM011231.LOG")) ||
               std::filesystem::exists(installation.path("D:\\WY011231.LOG"));
    }
};

// Row 1001 is received only and 1002 is sent twice. Entry D holds both directions for 1003, which
// gives "B". Row 1004 is of type TASK with an empty CallOrType. The padded " 1002 " is still
// found, so the code is trimmed before the lookup.
TEST_F(RecordedMail, TheDirectionOfAMailCodeIsReceivedSentOrBoth) {
    addRow("MAIL", "I", 1001, "A");
    addRow("MAIL", "O", 1002, "B");
    addRow("MAIL", "O", 1002, "C");
    addRow("MAIL", "O", 1003, "D");
    addRow("MAIL", "I", 1003, "D");
    addRow("TASK", "", 1004, "E");
    const struct {
        std::string code;
        bool recorded;
        std::string direction;
    } cases[] = {
        {"1001", true, "I"},
        {" 1002 ", true, "O"},
        {"1003", true, "B"},
        // Only the synchroniser's build counts rows of another type.
        {"1004", IsSynchroniserBuild, IsSynchroniserBuild ? "O" : ""},
        {"1005", false, ""},
    };
    for (const auto& c : cases) {
        // The marker is set before each call, so the assertion proves that the lookup overwrote
        // sCallOrType, including with "" when nothing is found.
        mail->sCallOrType = "stale";
        EXPECT_EQ(mail->Chk_RNRSearchSGCODE(c.code), c.recorded) << c.code;
        EXPECT_EQ(mail->sCallOrType, runtime::Variant(c.direction)) << c.code;
    }
}

// A code read from a mail item is outside input: one that is no number finds nothing and never
// reaches a statement.
TEST_F(RecordedMail, ACodeThatIsNoNumberIsNotRecorded) {
    addRow("MAIL", "I", 1001, "A");
    // Each of these codes is rejected: empty, letters, a trailing quote or condition, a sign, an
    // inner space or a semicolon. Only plain digits count as a code.
    for (const char* code : {"", "abc", "1001 or 1=1", "1001'", "-1", "10 01", "1001;"}) {
        mail->sCallOrType = "stale";
        EXPECT_FALSE(mail->Chk_RNRSearchSGCODE(code)) << code;
        // A rejected code still clears the direction to "" rather than leaving the marker.
        EXPECT_EQ(mail->sCallOrType, runtime::Variant("")) << code;
    }
    // Rejection is silent: neither build's log file is created.
    EXPECT_FALSE(anyLog());
}

// The add-in build finds an entry only in QMAudit MAIL rows, and the synchroniser build only in
// qmMail. A TASK row matches in neither build. The padded " M'1 " shows the entry is trimmed and
// its apostrophe is matched as text.
TEST_F(RecordedMail, AnEntryIdentifierIsLookedForWhereEachBuildKeepsIt) {
    addRow("MAIL", "I", 1001, "M'1");
    addRow("TASK", "", 0, "T1");
    // The apostrophe is doubled by hand here because this statement does not go through addRow.
    database->Execute("insert into qmMail (EntryID) values ('S''1')");
    EXPECT_EQ(mail->Chk_RNRSearchErid(" M'1 "), !IsSynchroniserBuild);
    EXPECT_EQ(mail->Chk_RNRSearchErid("S'1"), IsSynchroniserBuild);
    EXPECT_FALSE(mail->Chk_RNRSearchErid("T1"));
    // A quoted condition is treated as an entry that does not exist, and it writes no log.
    EXPECT_FALSE(mail->Chk_RNRSearchErid("' or ''='"));
    EXPECT_FALSE(anyLog());
}

TEST_F(RecordedMail, WithoutADatabaseTheLookupsSayNoAndLogWhatTheyLookedFor) {
    // After DisconnectFromMe no statement can run, so each lookup falls to its error path.
    mail->DisconnectFromMe();
    EXPECT_FALSE(mail->Chk_RNRSearchErid(" M1 "));
    EXPECT_FALSE(mail->Chk_RNRSearchSGCODE("1001"));
    const std::string log = IsSynchroniserBuild ? "D:\\WY011231.LOG" : "D:\\QM011231.LOG";
    // Each lookup writes one line to its build's log with the trimmed value and the fixture's
    // fixed time.
    EXPECT_EQ(readFile(log),
              "Error : Procedure : Chk_RNRSearchErid : M1 : 14:05:09\r\n"
              "Error : Procedure : Chk_RNRSearchSGCODE : 1001 : 14:05:09\r\n");
}

#if !QM_SYNMAIL_BUILD
// Chk_RNREridSGCODE exists only in the add-in build. It returns true whenever the database answers
// and reports its findings through the two flags.
TEST_F(RecordedMail, BothTheEntryIdentifierAndTheCodeAreCheckedAtOnce) {
    addRow("TASK", "", 0, "T1");
    addRow("MAIL", "O", 1002, "M2");
    const struct {
        std::string entryId, code;
        bool erid, found;
    } cases[] = {
        {" T1 ", "", true, false},
        {"M9", "1002", false, true},
        {"M2", "1002 or 1=1", true, false},
        {"x' or ''='", "9999", false, false},
    };
    for (const auto& c : cases) {
        // Both flags start true, so a false result proves that the call cleared it.
        mail->bChkErid = mail->bChkCODE = true;
        EXPECT_TRUE(mail->Chk_RNREridSGCODE(c.entryId, c.code));
        EXPECT_EQ(mail->bChkErid, c.erid) << c.entryId;
        EXPECT_EQ(mail->bChkCODE, c.found) << c.code;
    }
    mail->DisconnectFromMe();
    EXPECT_FALSE(mail->Chk_RNREridSGCODE(" T1 ", "1002"));
    // Without a database the call returns false and logs the trimmed entry. Two spaces follow this
    // procedure's name in the line.
    EXPECT_EQ(readFile("D:\\QM011231.LOG"), "Error : Procedure : Chk_RNREridSGCODE  : T1 : 14:05:09\r\n");
}
#endif

}  // namespace
}  // namespace mailtrack
