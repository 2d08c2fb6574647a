// The history rows a sent or received mail leaves, in both builds.
#include "mailtrack/tests/updt_mail_fixture.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mailtrack {
namespace {

using testing::UpdtMailTest;

// The mail's own date; the clock stands on 31 December 2001.
const runtime::DateValue MailDate = runtime::dateSerial(2001, 12, 28);

// Every test here starts from three accounts and one contact, and the contact belongs to account
// 12. The names carry apostrophes and an ampersand so that quoting in the written rows is
// exercised. The mail's code, entry, subject and date are set as well.
class MailHistory : public UpdtMailTest {
protected:
    void SetUp() override {
        // The base SetUp runs first because it provides the database these inserts use.
        UpdtMailTest::SetUp();
        database->Execute(
            "insert into QMACCOUNT (AccountID, Account, [E-Mail]) values ('10', 'Acme', 'sales@acme.com')");
        database->Execute(
            "insert into QMACCOUNT (AccountID, Account, [E-Mail]) values ('11', 'O''Brien''s', 'info@obrien.ie')");
        database->Execute(
            "insert into QMACCOUNT (AccountID, Account, [E-Mail]) values ('12', 'Brick & Co', 'office@brick.com')");
        database->Execute("insert into QMCONTACT (ContactID, Contact, Fullname, AccountID, Account, [E-Mail]) "
                          "values ('20', 'Ann Lee', 'Ann Lee', '12', 'Brick & Co', 'ann@brick.com')");
        // The code 1007 becomes each row's numeric MailID. The mail's date lies three days before
        // the fixture clock, so a row's Date can be told apart from its CreatedOn.
        mail->sMailSGCODE = "1007";
        mail->sMailEntryID = "M1";
        mail->sMailSubj = "Don't miss the offer";
        mail->sMailCrDate = MailDate;
    }

    // Every history row, one text each: EntryID|Type|CallOrType|AccountID|Account|ContactID|Contact|
    // Summary|MailID|Date|CreatedOn|CreatedTime, Null as "-"; sorted, since matching gives no order.
    std::vector<std::string> historyRows() {
        std::vector<std::string> rows;
        for (auto set = database->CreateSnapshot("Select * from QMAudit"); !set->Eof(); set->MoveNext()) {
            std::string row;
            for (const char* field : {"EntryID", "Type", "CallOrType", "AccountID", "Account", "ContactID", "Contact",
                                      "Summary", "MailID", "Date", "CreatedOn", "CreatedTime"}) {
                const runtime::Variant value = (*set)[field].Value();
                // The first field gets no leading separator, and Null is shown as "-" so that it
                // differs from an empty text.
                row += (row.empty() ? "" : "|") + (value.isNull() ? std::string("-") : runtime::toText(value));
            }
            rows.push_back(row);
        }
        // Sorting makes the comparison independent of the order in which the writers insert rows.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The synchroniser build logs to the WY file and the add-in build to the QM file.
    std::string errorLog() { return readFile(IsSynchroniserBuild ? "D:\\WY011231.LOG" : "D:\\QM011231.LOG"); }

    // The sent date: the day the add-in sends it, the mail's own date when the synchroniser finds it.
    static std::string sentDay() { return IsSynchroniserBuild ? "28/12/2001" : "31/12/2001"; }
};

TEST_F(MailHistory, ASentMailLeavesOneRowPerAccountContactAndUnknownAddress) {
    // Three addresses belong to accounts 10 and 11 and to the contact. The one with an apostrophe
    // is unknown. Account 12's own address is absent, so account 12 appears only through its
    // contact.
    const std::string list = "sales@acme.com;info@obrien.ie;ann@brick.com;d'arcy@x.com;";
    // ChkToccLstR fills the account and contact lists. ChkToccLstNR fills the unknown-address
    // list. The three writers below read those lists.
    mail->ChkToccLstR(list, "ALL");
    mail->ChkToccLstNR(list, "ALL");
    EXPECT_TRUE(mail->UpdateNRQmAuditFromSend());
    EXPECT_TRUE(mail->UpdateRQmAuditFromSend("QMACCOUNT"));
    EXPECT_TRUE(mail->UpdateRQmAuditFromSend("QMCONTACT"));
    // Date is the build's sent day, while CreatedOn and CreatedTime come from the fixture clock.
    const std::string tail = "|Don't miss the offer|1007|" + sentDay() + "|31/12/2001|14:05:09";
    // An unknown address goes into the Contact column with no IDs. The contact's row also carries
    // its account, which gives four rows in all.
    EXPECT_EQ(historyRows(), (std::vector<std::string>{
                                 "M1|MAIL|O|-|-|-|d'arcy@x.com" + tail,
                                 "M1|MAIL|O|10|Acme|-|-" + tail,
                                 "M1|MAIL|O|11|O'Brien's|-|-" + tail,
                                 "M1|MAIL|O|12|Brick & Co|20|Ann Lee" + tail,
                             }));
}

TEST_F(MailHistory, AReceivedMailFromAContactIsDatedByTheMail) {
    mail->ChkToccLstR("ann@brick.com;", "Contact");
    // A received mail is marked I, and its Date is the mail's own date in both builds, unlike a
    // sent mail.
    EXPECT_TRUE(mail->UpdateRQmAuditFromIn("QMCONTACT"));
    EXPECT_EQ(historyRows(), (std::vector<std::string>{
                                 "M1|MAIL|I|12|Brick & Co|20|Ann Lee|Don't miss the offer|1007|28/12/2001|31/12/2001|"
                                 "14:05:09",
                             }));
}

TEST_F(MailHistory, AnUnknownSendersMailIsRecordedOnceAndCreatedOnItsOwnDate) {
    // Both the entry and the sender are padded and contain apostrophes, and both are stored
    // trimmed and intact.
    mail->sMailEntryID = " M'1 ";
    mail->sMailSender = " Pat O'Neil (E-mail) ";
    EXPECT_TRUE(mail->UpdateInMailNRQmAudit());
    // The second call finds the entry already recorded and returns false, so only one row exists.
    EXPECT_FALSE(mail->UpdateInMailNRQmAudit());
    // Both Date and CreatedOn take the mail's own date here.
    EXPECT_EQ(historyRows(), (std::vector<std::string>{
                                 "M'1|MAIL|I|-|-|-|Pat O'Neil (E-mail)|Don't miss the offer|1007|28/12/2001|28/12/2001|"
                                 "14:05:09",
                             }));
}

TEST_F(MailHistory, TheTableNameIsReadTrimmedInAnyCase) {
    struct Case {
        std::string sTbl;
        bool result;
        std::vector<std::string> ids;  // AccountID/ContactID of the rows written
    } cases[] = {
        {"qmaccount ", true, {"10/-"}},
        {" QMContact", true, {"12/20"}},
        {"QMACTIVITY", true, {}},
        {"  ", false, {}},
    };
    // The lists are filled directly, so no matching runs. Each list holds one entry with its final
    // semicolon.
    mail->sAcctIDList = "10;";
    mail->sAcctIDNmList = "Acme;";
    mail->sAcctIDEmailList = "sales@acme.com;";
    mail->sContIDList = "20;";
    mail->sContIDNmList = "Ann Lee;";
    mail->sContAcctIDList = "12;";
    mail->sContAcctIDNmList = "Brick & Co;";
    mail->sContIDEmailList = "ann@brick.com;";
    for (const auto& c : cases) {
        // The sent and received writers are both held to the same table-name rule.
        for (bool received : {false, true}) {
            // The table is emptied before each call, so only that call's rows are read back.
            database->Execute("Delete * from QMAudit");
            EXPECT_EQ(received ? mail->UpdateRQmAuditFromIn(c.sTbl) : mail->UpdateRQmAuditFromSend(c.sTbl), c.result)
                << c.sTbl;
            std::vector<std::string> ids;
            for (auto set = database->CreateSnapshot("Select AccountID, ContactID from QMAudit"); !set->Eof();
                 set->MoveNext()) {
                const runtime::Variant contact = (*set)["ContactID"].Value();
                ids.push_back(runtime::toText((*set)["AccountID"].Value()) + "/" +
                              (contact.isNull() ? "-" : runtime::toText(contact)));
            }
            EXPECT_EQ(ids, c.ids) << c.sTbl << (received ? " received" : " sent");
        }
    }
}

TEST_F(MailHistory, BlankEntriesOfTheListsWriteNothing) {
    mail->sMailAddressesNotPartOfDB = "a@x.com; ;b@x.com;";
    EXPECT_TRUE(mail->UpdateNRQmAuditFromSend());
    // The empty second ID entry is skipped, and accounts 10 and 11 still get their rows.
    mail->sAcctIDList = "10;;11;";
    mail->sAcctIDNmList = "Acme;;O'Brien's;";
    mail->sAcctIDEmailList = "sales@acme.com;info@obrien.ie;";
    EXPECT_TRUE(mail->UpdateRQmAuditFromSend("QMACCOUNT"));
    const std::string tail = "|Don't miss the offer|1007|" + sentDay() + "|31/12/2001|14:05:09";
    EXPECT_EQ(historyRows(), (std::vector<std::string>{
                                 "M1|MAIL|O|-|-|-|a@x.com" + tail,
                                 "M1|MAIL|O|-|-|-|b@x.com" + tail,
                                 "M1|MAIL|O|10|Acme|-|-" + tail,
                                 "M1|MAIL|O|11|O'Brien's|-|-" + tail,
                             }));
}

TEST_F(MailHistory, ListsWithoutAFinalSemicolonOrAddressesWriteNothing) {
    // Without a final semicolon there is no entry, so no row is written, yet the writer returns
    // true.
    mail->sMailAddressesNotPartOfDB = "a@x.com";
    EXPECT_TRUE(mail->UpdateNRQmAuditFromSend());
    // IDs and names without any address list write no account row, and the call still succeeds.
    mail->sAcctIDList = "10;";
    mail->sAcctIDNmList = "Acme;";
    EXPECT_TRUE(mail->UpdateRQmAuditFromSend("QMACCOUNT"));  // no address listed
    EXPECT_TRUE(historyRows().empty());
}

// The mail code goes into statements and the numeric MailID: anything but digits is no code.
TEST_F(MailHistory, AMailCodeThatIsNoNumberWritesNothing) {
    mail->sAcctIDList = "10;";
    mail->sAcctIDNmList = "Acme;";
    mail->sAcctIDEmailList = "sales@acme.com;";
    mail->sMailAddressesNotPartOfDB = "a@x.com;";
    // This row exists beforehand, so a count of one afterwards proves that no writer added a row.
    database->Execute("insert into QMAudit (Type, MailID, EntryID) values ('MAIL', 1007, 'M1')");
    // Blank, signed, mixed, quoted and condition-bearing codes are all rejected.
    // UpdateRNRQmAuditWithSGERID receives the same code directly.
    for (const char* code : {"", "  ", "-1", "12ab", "1007 or 1=1", "1007'"}) {
        mail->sMailSGCODE = code;
        EXPECT_FALSE(mail->UpdateRQmAuditFromSend("QMACCOUNT")) << code;
        EXPECT_FALSE(mail->UpdateRQmAuditFromIn("QMACCOUNT")) << code;
        EXPECT_FALSE(mail->UpdateNRQmAuditFromSend()) << code;
        EXPECT_FALSE(mail->UpdateInMailNRQmAudit()) << code;
        EXPECT_FALSE(mail->UpdateRNRQmAuditWithSGERID(code, "M2")) << code;
    }
    EXPECT_EQ(historyRows().size(), 1u);
    // A rejected code is not an error: neither build's log is created.
    EXPECT_FALSE(std::filesystem::exists(installation.path("D:\\QM011231.LOG")));
    EXPECT_FALSE(std::filesystem::exists(installation.path("D:\\WY011231.LOG")));
}

TEST_F(MailHistory, AFailingRowEndsTheWriterAndKeepsTheRowsBefore) {
    mail->sAcctIDList = "10;11;";
    // The second name is 300 characters, which is too long for the Account field, so the second
    // insert fails.
    mail->sAcctIDNmList = "Acme;" + std::string(300, 'x') + ";";
    mail->sAcctIDEmailList = "sales@acme.com;info@obrien.ie;";
    // The writer stops at the failing row and returns false. The row for account 10, written
    // before it, stays.
    EXPECT_FALSE(mail->UpdateRQmAuditFromSend("QMACCOUNT"));
    EXPECT_EQ(historyRows().size(), 1u);
    // The log line gives the procedure, its component in parentheses, the error number and its
    // description.
    EXPECT_EQ(errorLog(), "ERROR : Procedure : UpdateRQmAuditFromSend (VizidAvivaUpdateMail DLL) : ErrNo( 3163) : "
                          "+ ErrDesc(" +
                              runtime::errorDescription(runtime::err::FieldTooSmall) + ") : 14:05:09\r\n");
    // The mouse pointer is back to the default after the failure.
    EXPECT_EQ(ui::desktop().mousePointer(), ui::vbDefault);
}

TEST_F(MailHistory, ASubjectLongerThanTheSummaryIsCutNotLost) {
    mail->sMailAddressesNotPartOfDB = "a@x.com;";
    // The subject is 256 characters, 254 letters and two accented ones. It is cut to 255 by whole
    // characters, which drops one é.
    mail->sMailSubj = std::string(254, 's') + "\u00e9\u00e9";
    EXPECT_TRUE(mail->UpdateNRQmAuditFromSend());
    auto row = database->CreateSnapshot("Select Summary from QMAudit where Type = 'MAIL'");
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ(runtime::toText(row->Fields()[0].Value()), std::string(254, 's') + "\u00e9");
}

TEST_F(MailHistory, AnAddressLongerThanTheFieldIsCutNotLost) {
    // The address is 258 characters and is cut to 255 by whole characters, which keeps "@x." at
    // the end.
    const std::string address = std::string(250, 'a') + "\u00e9\u00e9@x.com";
    mail->sMailAddressesNotPartOfDB = address + ";";
    EXPECT_TRUE(mail->UpdateNRQmAuditFromSend());
    // A new entry is needed because, as shown above, UpdateInMailNRQmAudit refuses an entry
    // already recorded.
    mail->sMailEntryID = "M2";
    mail->sMailSender = address;
    EXPECT_TRUE(mail->UpdateInMailNRQmAudit());
    auto rows = database->CreateSnapshot("Select Contact from QMAudit where Type = 'MAIL'");
    // Both the sent path and the received path must cut the address the same way.
    for (int row = 0; row < 2; ++row, rows->MoveNext()) {
        ASSERT_FALSE(rows->Eof());
        EXPECT_EQ(runtime::toText(rows->Fields()[0].Value()), std::string(250, 'a') + "\u00e9\u00e9@x.");
    }
}

TEST_F(MailHistory, WithoutADatabaseEveryWriterFailsAndSaysWhere) {
    mail->DisconnectFromMe();
    mail->sMailAddressesNotPartOfDB = "a@x.com;";
    // The synchroniser build shows an object-not-set box for each error. Six boxes are scripted
    // for its three writers, and the add-in build shows none.
    if (IsSynchroniserBuild) {
        const std::string box = runtime::errorDescription(runtime::err::ObjectNotSet) + " : 91";
        for (int i = 0; i < 6; ++i) desktop.user().expectBox({box, ui::vbOK, std::nullopt, ui::vbOKOnly});
    }
    EXPECT_FALSE(mail->UpdateInMailNRQmAudit());
    EXPECT_FALSE(mail->UpdateNRQmAuditFromSend());
    EXPECT_FALSE(mail->UpdateRNRQmAuditWithSGERID("1007", ""));
    const std::string error = " : ErrNo( 91) : + ErrDesc(" + runtime::errorDescription(runtime::err::ObjectNotSet) +
                              ") : 14:05:09\r\n";
    // Each writer logs one line with its own label, and the labels' spacing and component names
    // differ.
    EXPECT_EQ(errorLog(), "ERROR : Procedure : UpdateInMailNRQmAudit (VizidAvivaUpdateMail DLL)" + error +
                              "ERROR : Procedure : UpdateNRQmAuditFromSend (VizidAvivaUpdateMail DLL)" + error +
                              "ERROR : Procedure : UpdateRNRQmAuditWithSGERID(KESN7305.dll)" + error);
}

// The synchroniser's user sees each unexpected error and the step runs again, a bounded number of times.
TEST_F(MailHistory, TheSynchronisersUserSeesAPersistentErrorThreeTimes) {
    mail->sAcctIDList = "10;";
    // The 300-character name overflows the field on every try, so repeating the step cannot help.
    mail->sAcctIDNmList = std::string(300, 'n') + ";";
    mail->sAcctIDEmailList = "sales@acme.com;";
    const std::string box = runtime::errorDescription(runtime::err::FieldTooSmall) + " : 3163";
    if (IsSynchroniserBuild) {
        // The synchroniser shows the box three times and then gives up. The add-in build shows no
        // box.
        for (int i = 0; i < 3; ++i) desktop.user().expectBox({box, ui::vbOK, std::nullopt, ui::vbOKOnly});
    }
    EXPECT_FALSE(mail->UpdateRQmAuditFromIn("QMACCOUNT"));
    // No row survives, and the error is logged only once.
    EXPECT_TRUE(historyRows().empty());
    EXPECT_EQ(errorLog(), "ERROR : Procedure : UpdateRQmAuditFromIn(KESN7305) : ErrNo( 3163) : + ErrDesc(" +
                              runtime::errorDescription(runtime::err::FieldTooSmall) + ") : 14:05:09\r\n");
}

// Answers through the scripted user, then lets the test put right what failed.
class MendingUser : public ui::User {
public:
    // The scripted user is held by reference, so it must outlive this object.
    MendingUser(ui::ScriptedUser& script, std::function<void()> mend) : script_(script), mend_(std::move(mend)) {}
    int answer(const ui::MessageBox& box) override {
        // The answer is taken first and the repair is applied afterwards, so the retry that
        // follows the box sees the repaired state.
        const int answer = script_.answer(box);
        mend_();
        return answer;
    }
    // The remaining calls pass to the scripted user unchanged.
    void actIn(ui::Form& window) override { script_.actIn(window); }
    std::optional<std::string> chooseFile(const ui::FileRequest& request) override {
        return script_.chooseFile(request);
    }
    void seeProgress(const ui::Progress& progress) override { script_.seeProgress(progress); }

private:
    ui::ScriptedUser& script_;
    std::function<void()> mend_;
};

TEST_F(MailHistory, AfterTheBoxTheSynchroniserTriesTheFailedRowAgain) {
    mail->sMailAddressesNotPartOfDB = "a@x.com;";
    // The 300-character entry makes the first insert fail.
    mail->sMailEntryID = std::string(300, 'e');
    // After the box the entry becomes M1, so the synchroniser's retry can succeed.
    MendingUser user(desktop.user(), [&] { mail->sMailEntryID = "M1"; });
    // The mending user answers boxes while this writer runs.
    desktop.desktop().setUser(&user);
    if (IsSynchroniserBuild) {
        desktop.user().expectBox({runtime::errorDescription(runtime::err::FieldTooSmall) + " : 3163", ui::vbOK,
                                  std::nullopt, ui::vbOKOnly});
    }
    // The add-in's build asks no one and gives up at once.
    EXPECT_EQ(mail->UpdateNRQmAuditFromSend(), IsSynchroniserBuild);
    // The scripted user is restored before `user` goes out of scope, so the desktop never keeps a
    // dangling pointer.
    desktop.desktop().setUser(&desktop.user());
    // The synchroniser's row carries the repaired entry, with Date taken from the mail's own date.
    EXPECT_EQ(historyRows(), IsSynchroniserBuild ? std::vector<std::string>{"M1|MAIL|O|-|-|-|a@x.com|Don't miss the offer|1007|"
                                                                            "28/12/2001|31/12/2001|14:05:09"}
                                                 : std::vector<std::string>{});
}

TEST_F(MailHistory, AMailsRowsTakeItsNewEntryIdentifierOnlyWhenItHasOne) {
    // Code 1007 has one row and 1008 has two, so only 1007 can be updated cleanly.
    database->Execute("insert into QMAudit (Type, MailID, EntryID) values ('MAIL', 1007, 'old')");
    database->Execute("insert into QMAudit (Type, MailID, EntryID) values ('MAIL', 1008, 'old')");
    database->Execute("insert into QMAudit (Type, MailID, EntryID) values ('MAIL', 1008, 'old')");
    mail->sMailEntryID = " M'2 ";
    // The padded code and entry are trimmed. The second argument has no effect on the row written.
    EXPECT_TRUE(mail->UpdateRNRQmAuditWithSGERID(" 1007 ", "ignored"));
    // The call returns true only when exactly one row changes: 1008 changes two rows and 1009
    // changes none.
    EXPECT_FALSE(mail->UpdateRNRQmAuditWithSGERID("1008", ""));  // two rows changed
    EXPECT_FALSE(mail->UpdateRNRQmAuditWithSGERID("1009", ""));  // none
    auto moved = database->CreateSnapshot("Select EntryID from QMAudit where MailID = 1007");
    // The row for 1007 takes the trimmed entry with its apostrophe.
    EXPECT_EQ((*moved)["EntryID"].Value(), runtime::Variant("M'2"));
}

}  // namespace
}  // namespace mailtrack
