// Mail that arrives: marked on arrival, recorded by the command against the contacts and
// accounts its sender names, and the mail the passes leave alone.
#include "addin/tests/mail_fixture.h"

#include "addin/addin_state.h"

#include "platform/outlook/attachments.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

using addin::testing::MailFixture;
using addin::testing::MailRow;
using ::testing::Contains;
using ::testing::Not;

// The text the tests expect in the box shown when an item in conflict is met during a pass.
constexpr const char* ConflictMessage =
    "One or more items in the folder you synchronized do not match. To resolve the conflicts, open the items, and "
    "then try this operation again.";

// Reads the whole MAIL history on every call and keeps the rows whose Summary equals the subject
// exactly, so two mails with the same subject would both count.
std::vector<MailRow> rowsAbout(MailFixture& fixture, const std::string& summary) {
    auto rows = fixture.mailRows();
    std::erase_if(rows, [&](const MailRow& row) { return row.summary != summary; });
    return rows;
}

// The item's code, the user property a recorded row's MailID is compared with. It reads "" before
// the mail is recorded.
std::string code(const outlook::Item& mail) { return MailFixture::userProperty(mail, "ZIVAZIZAVIZ"); }

// Arrival alone only marks the mail for later. Pressing the toolbar command then records it, turns
// ProcLater back to "0", sets PROCESSED to "1" and leaves the mail unread. Both state flags are
// cleared again once the pass is over.
TEST(NewMail, ArrivalMarksForLaterAndTheCommandRecords) {
    MailFixture fixture;
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Offer");

    // Lets the queued NewMail handler run; after it, nothing is in the history and the mail has no
    // code yet.
    fixture.session().wait();
    EXPECT_EQ(MailFixture::userProperty(*mail, "ORVAKProcLater"), "1");
    EXPECT_THAT(fixture.mailLog(), Contains("Marked for processing later : Subject : Offer in Inbox folder"));
    EXPECT_TRUE(fixture.mailRows().empty());
    EXPECT_EQ(code(*mail), "");

    fixture.session().click("Process Mails");
    const auto rows = fixture.mailRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].callOrType, "I");
    EXPECT_EQ(rows[0].contact, "ann@example.com");
    EXPECT_EQ(rows[0].summary, "Offer");
    EXPECT_EQ(rows[0].entryId, mail->entryId());
    // The row's MailID and the code written into the item must be the same number.
    EXPECT_EQ(std::to_string(rows[0].mailId), code(*mail));
    EXPECT_EQ(runtime::toDate(rows[0].date), runtime::dateSerial(2001, 12, 31)) << "the day, without the time";
    EXPECT_EQ(MailFixture::userProperty(*mail, "ORVAKPROCESSED"), "1");
    EXPECT_EQ(MailFixture::userProperty(*mail, "ORVAKProcLater"), "0");
    EXPECT_TRUE(MailFixture::unread(*mail));
    EXPECT_THAT(fixture.mailLog(), Contains("ProcessMailItems : Senders Adrress got resolved to : ann@example.com"));
    EXPECT_FALSE(addin::addInState().newMailRunning);
    EXPECT_FALSE(addin::addInState().mailRunFromButton);
}

TEST(NewMail, RowsGoToTheContactsOrAccountsTheSenderNames) {
    MailFixture fixture;
    fixture.addAccount("A1", "Acme", {"ann@example.com"});
    fixture.addAccount("A2", "Beta", {"info@beta.com", "ORDERS@BETA.COM "});
    fixture.addContact("C1", "Ann Lee", "A1", "Acme", {"ann@example.com"});
    // C2 holds Ann's address in its second slot. Ann's mail is therefore expected to give two
    // rows, one per contact, and no account-only row for A1 even though A1 holds the address too.
    fixture.addContact("C2", "Ann Home", "A2", "Beta", {"old@example.com", "ann@example.com"});
    fixture.addContact("C3", "Pat O'Brien", "A1", "Acme", {"Pat.O'Brien@Sons.ie"});
    // An address holding "/" is typed as non-SMTP by receive. For such senders the expected
    // Contact is the display name with " (E-mail)" appended. A name already in that form, as in
    // the Max Moe case, is not given the suffix twice.
    const std::string exchange = "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=";

    struct Case {
        const char* what;
        std::string senderName, senderAddress, subject;
        // AccountID, ContactID, Contact of each row.
        std::vector<std::tuple<std::string, std::string, std::string>> rows;
    };
    const std::vector<Case> cases = {
        {"a contact's address: every contact that holds it, no account", "Ann Lee", "ann@example.com", "Offer",
         {{"A1", "C1", "Ann Lee"}, {"A2", "C2", "Ann Home"}}},
        {"an address only an account holds", "Orders", "orders@beta.com", "Order", {{"A2", "", ""}}},
        {"an unknown sender", "Stranger", "stranger@example.org", "Hello", {{"", "", "stranger@example.org"}}},
        {"an Exchange sender", "Eve Stone", exchange + "ESTONE", "Memo", {{"", "", "Eve Stone (E-mail)"}}},
        {"an Exchange sender named in display form", "Max Moe (E-mail)", exchange + "MMOE", "Note",
         {{"", "", "Max Moe (E-mail)"}}},
        {"an address with an apostrophe", "Pat", "pat.o'brien@sons.ie", "Prices", {{"A1", "C3", "Pat O'Brien"}}},
        {"an Exchange sender with an apostrophe", "Sean O'Neil", exchange + "SONEIL", "Plan",
         {{"", "", "Sean O'Neil (E-mail)"}}},
    };
    // All mails arrive before a single pass, so every case is handled by the same run.
    for (const auto& c : cases) fixture.receive(c.senderName, c.senderAddress, c.subject);
    fixture.session().click("Process Mails");

    for (const auto& c : cases) {
        std::vector<std::tuple<std::string, std::string, std::string>> found;
        for (const auto& row : rowsAbout(fixture, c.subject)) {
            EXPECT_EQ(row.callOrType, "I") << c.what;
            found.emplace_back(row.accountId, row.contactId, row.contact);
        }
        // Rows come back in no fixed order, so they are sorted, and each expected list is written
        // already sorted. In the Ann case, ("A1", ...) comes before ("A2", ...).
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.rows) << c.what;
    }
}

// The person's mail is theirs: quotes and bars stay in the item and in the history.
TEST(NewMail, TheSubjectIsKeptAsItCame) {
    MailFixture fixture;
    // A subject with an apostrophe, double quotes and a bar, which must survive unchanged both in
    // the item and in one history row.
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Ann's \"big\" offer|draft");
    fixture.session().click("Process Mails");
    EXPECT_EQ(mail->text("Subject"), "Ann's \"big\" offer|draft");
    EXPECT_EQ(rowsAbout(fixture, "Ann's \"big\" offer|draft").size(), 1u);
}

TEST(NewMail, AttachmentsNamedAlikeAreStoredUnderTheirOwnNames) {
    MailFixture fixture;
    // Two mails each carry an attachment called Offer.doc. One copy is expected under its own name
    // and the other under Offer_1.doc, while both rows keep Offer.doc as OldFileName.
    for (const char* subject : {"First offer", "Second offer"}) {
        auto mail = fixture.receive("Ann Lee", "ann@example.com", subject);
        mail->attachments()->addContent("Offer.doc", {'d', 'o', 'c'});
        mail->save();
    }
    fixture.session().click("Process Mails");

    const auto stored = fixture.attachmentRows();
    EXPECT_THAT(stored, Contains(std::pair<std::string, std::string>("Offer.doc", "Offer.doc")));
    EXPECT_THAT(stored, Contains(std::pair<std::string, std::string>("Offer.doc", "Offer_1.doc")));
    EXPECT_TRUE(fixture.exists("D:\\Documents\\Offer_1.doc"));
    EXPECT_THAT(fixture.mailLog(), Contains("Attachment Saved : sOldName : Offer.doc : sNewName : Offer_1.doc"));
}

TEST(NewMail, AnAttachmentThatCannotBeStoredCostsTheMailNoRowsAndIsToldAtTheEnd) {
    MailFixture fixture;
    // A plain file is written where the documents folder is expected, so creating either
    // attachment fails.
    fixture.write("D:\\Documents", "not a folder");
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Offer");
    mail->attachments()->addContent("Offer.doc", {'d', 'o', 'c'});
    mail->attachments()->addContent("Price list.xls", {'x', 'l', 's'});
    mail->save();
    // Both failures are expected together in one box and one log line, counted as 2 and separated
    // by ". ". The mail still gets its single row and its PROCESSED mark.
    const std::string told =
        "2 attachments could not be stored: Cannot create D:\\Documents\\Offer.doc: Not a directory. "
        "Cannot create D:\\Documents\\Price list.xls: Not a directory.";
    fixture.user().expectBox({told, ui::vbOK, "Quillmark", ui::vbOKOnly});
    fixture.session().click("Process Mails");
    EXPECT_THAT(fixture.mailLog(), Contains(told));

    EXPECT_EQ(rowsAbout(fixture, "Offer").size(), 1u);
    EXPECT_EQ(MailFixture::userProperty(*mail, "ORVAKPROCESSED"), "1");
    const auto log = fixture.mailLog();
    EXPECT_TRUE(std::ranges::any_of(log, [](const std::string& line) {
        return line.starts_with("ERROR : Procedure : ProcessClkMailItems(mailaddin):Inbox : ErrNo(");
    }));
}

TEST(NewMail, AnAttachmentNamedLongerThanTheFileSystemTakesIsStoredUnderAShorterName) {
    MailFixture fixture;
    // The attachment name is 300 'q' plus ".pdf", 304 characters in all.
    const std::string name = std::string(300, 'q') + ".pdf";
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Quote");
    mail->attachments()->addContent(name, {'p', 'd', 'f'});
    mail->save();
    fixture.session().click("Process Mails");

    // The stored file keeps the extension and cuts the stem to 251, giving 255 characters.
    // OldFileName is expected as the first 255 characters of the original name, all 'q'.
    const std::string shortened = std::string(251, 'q') + ".pdf";
    EXPECT_EQ(fixture.attachmentRows(),
              (std::vector<std::pair<std::string, std::string>>{{std::string(255, 'q'), shortened}}));
    EXPECT_EQ(fixture.read("D:\\Documents\\" + shortened), "pdf");
}

// The second pass finds the entry id already in the history. It logs the skip, adds no row and
// leaves the code as it was.
TEST(NewMail, MailRecordedOnceIsSkippedByItsEntryId) {
    MailFixture fixture;
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Offer");
    fixture.session().click("Process Mails");
    const std::string first = code(*mail);

    fixture.session().click("Process Mails");
    EXPECT_THAT(fixture.mailLog(),
                Contains("Skipped as Entry id for the mail item found in the database : SubjectOffer in : Inbox"));
    const auto rows = fixture.mailRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(code(*mail), first);
}

TEST(NewMail, MailFromAnAddressLongerThanItsFieldIsRecordedOnce) {
    MailFixture fixture;
    // The address is 312 characters, and the row's Contact keeps its first 255. The second pass
    // still has to see the mail as recorded, so there is one row after two passes.
    const std::string address = std::string(300, 'a') + "@example.com";
    auto mail = fixture.receive("Ann Lee", address, "Offer");
    fixture.session().click("Process Mails");
    const std::string first = code(*mail);
    fixture.session().click("Process Mails");
    const auto rows = fixture.mailRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].contact, address.substr(0, 255));
    EXPECT_EQ(code(*mail), first);
}

// As a pass killed after the rows and before the item's save leaves it.
TEST(NewMail, MailRecordedWithoutItsMarksGetsThemBackFromTheHistory) {
    MailFixture fixture;
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Offer");
    fixture.session().click("Process Mails");
    const std::string first = code(*mail);
    // Clearing the code and setting PROCESSED to "0" leaves the item as if its rows existed but
    // its marks were never saved. The next pass has to restore the same code from the history
    // instead of adding a second row.
    mail->userProperties()->add("ZIVAZIZAVIZ")->setValue(std::string());
    mail->userProperties()->add("ORVAKPROCESSED")->setValue(std::string("0"));
    mail->save();

    fixture.session().click("Process Mails");
    EXPECT_EQ(fixture.mailRows().size(), 1u);
    EXPECT_EQ(code(*mail), first);
    EXPECT_EQ(MailFixture::userProperty(*mail, "ORVAKPROCESSED"), "1");
    // Restoring the marks must not mark the mail read.
    EXPECT_TRUE(runtime::toBoolean(mail->get("UnRead")));
}

TEST(NewMail, MailBackInTheInboxIsSkippedByItsCode) {
    MailFixture fixture;
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Offer");
    fixture.session().click("Process Mails");
    const std::string first = code(*mail);

    // Moved out and back, the mail has a new entry id but still carries its code.
    const auto drafts = fixture.session().store()->getDefaultFolder(outlook::DefaultFolder::Drafts);
    // Moving to Drafts and back gives the mail a new entry id. Only the code still ties it to its
    // row, so the expected skip message names the code, and that log line ends with a space.
    mail = mail->move(drafts)->move(fixture.inbox());
    ASSERT_EQ(code(*mail), first);
    fixture.session().click("Process Mails");
    EXPECT_THAT(fixture.mailLog(), Contains("Skipped as SGCODE : " + first +
                                            " for the mail item found in the database : SubjectOffer in Inbox "));
    EXPECT_EQ(fixture.mailRows().size(), 1u);
}

// An unread post and a report from the mail client itself.
void receiveWhatIsNoMailToRecord(MailFixture& fixture) {
    // An item of class IPM.Post, marked unread so a pass that looks at unread items meets it.
    auto post = fixture.inbox()->items()->add("IPM.Post");
    post->set("Subject", "Notice board");
    post->set("UnRead", true);
    post->save();
    // A mail with an empty address sent under the mail client's own name, the shape of a delivery
    // report.
    fixture.receive("Microsoft Outlook", "", "Undeliverable: Offer");
}

TEST(NewMail, MailLeftAloneLeavesNoRows) {
    MailFixture fixture;
    receiveWhatIsNoMailToRecord(fixture);
    fixture.session().click("Process Mails");

    const auto log = fixture.mailLog();
    EXPECT_THAT(log, Contains("Skipped : as not MailItem : ItemClass : 45 : item No : 1 in : Inbox"));
    EXPECT_THAT(log, Contains("Skipped mail as mail from Microsoft Outlook : subject : Undeliverable: Offer"));
    EXPECT_TRUE(fixture.mailRows().empty());
}

// A single pass meets one item of each kind: Ann's mail is Recorded, the empty sender is NoSender,
// the report is Report, the post is NotMail, and the item in conflict is Failed.
TEST(NewMail, EachItemAPassMeetsIsCountedByWhatBecameOfIt) {
    using addin::MailOutcome;
    MailFixture fixture;
    receiveWhatIsNoMailToRecord(fixture);
    fixture.receive("", "", "Nobody wrote this");
    fixture.receive("Ann Lee", "ann@example.com", "Offer");
    auto blocked = fixture.receive("Bob Roe", "bob@example.com", "Order");
    fixture.faults().setInConflict(*blocked);
    fixture.user().expectBox({ConflictMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});

    // Keeps only outcomes with a nonzero count, so the expected map lists just the outcomes that
    // occurred.
    const auto counted = [](const addin::MailPassTally& pass) {
        std::map<MailOutcome, std::size_t> counts;
        for (auto outcome : {MailOutcome::Recorded, MailOutcome::MarkedForLater, MailOutcome::RecordedAlready,
                             MailOutcome::Read, MailOutcome::NoSender, MailOutcome::Report, MailOutcome::NotMail,
                             MailOutcome::Failed}) {
            if (pass[outcome] > 0) counts[outcome] = pass[outcome];
        }
        return counts;
    };
    fixture.session().click("Process Mails");
    EXPECT_EQ(counted(addin::addInState().lastPass),
              (std::map<MailOutcome, std::size_t>{{MailOutcome::Recorded, 1}, {MailOutcome::NoSender, 1},
                                                  {MailOutcome::Report, 1}, {MailOutcome::NotMail, 1},
                                                  {MailOutcome::Failed, 1}}));

    // With the conflict lifted, the next pass records Bob's mail and counts Ann's as
    // RecordedAlready, one each.
    fixture.faults().setInConflict(*blocked, false);
    fixture.session().click("Process Mails");
    EXPECT_EQ(addin::addInState().lastPass[MailOutcome::Recorded], 1u) << "the item out of conflict";
    EXPECT_EQ(addin::addInState().lastPass[MailOutcome::RecordedAlready], 1u);
}

TEST(NewMail, WithoutACounterRowTheMailIsSkipped) {
    MailFixture fixture;
    // Removing the UNIQ counter row of QMCONTROL leaves no code to hand out. The mail then gets no
    // row and no code, and an error line is logged.
    fixture.database().Execute("Delete * from QMCONTROL where TYPE = 'CODE' and [Value] = 'UNIQ'");
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Offer");
    fixture.session().click("Process Mails");

    EXPECT_TRUE(fixture.mailRows().empty());
    EXPECT_EQ(code(*mail), "");
    EXPECT_THAT(fixture.mailLog(), Contains("Error : Failed to genarate SGCODE : Subject : Offer in : Inbox"));
}

TEST(NewMail, AnItemInConflictIsCountedAndTold) {
    MailFixture fixture;
    auto blocked = fixture.receive("Ann Lee", "ann@example.com", "Offer");
    auto mail = fixture.receive("Bob Roe", "bob@example.com", "Order");
    fixture.faults().setInConflict(*blocked);
    // The conflict box is expected, and the pass must still record the next mail. conflictCount is
    // expected back at 0 once the pass ends.
    fixture.user().expectBox({ConflictMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});

    fixture.session().click("Process Mails");
    EXPECT_TRUE(rowsAbout(fixture, "Offer").empty());
    EXPECT_EQ(rowsAbout(fixture, "Order").size(), 1u) << "the pass goes on with the next item";
    EXPECT_EQ(addin::addInState().conflictCount, 0);
}

TEST(NewMail, AnUnfilterableInboxIsWalkedWhole) {
    MailFixture fixture;
    auto read = fixture.receive("Ann Lee", "ann@example.com", "Old offer");
    read->set("UnRead", false);
    read->save();
    fixture.receive("Bob Roe", "bob@example.com", "Order");
    // With the Inbox made unfilterable, the pass falls back to walking every item. The read "Old
    // offer" is recorded too, and the log shows the special-folder path.
    fixture.faults().setUnfilterable(*fixture.inbox());

    fixture.session().click("Process Mails");
    const auto log = fixture.mailLog();
    EXPECT_THAT(log, Contains("Procedure : ProcessClkMailItems(mailaddin) : About to execute ProcessMailItems for "
                              "special folders"));
    EXPECT_THAT(log, Contains("ProcessSMailItems : Senders Adrress got resolved to : bob@example.com"));
    EXPECT_EQ(rowsAbout(fixture, "Old offer").size(), 1u) << "no filter at all: read mail too";
    EXPECT_EQ(rowsAbout(fixture, "Order").size(), 1u);
}

TEST(NewMail, AnArrivalOverAnInboxWithoutItemsObjectSkipsReadMail) {
    MailFixture fixture;
    auto read = fixture.receive("Ann Lee", "ann@example.com", "Old offer");
    read->set("UnRead", false);
    read->save();
    auto mail = fixture.receive("Bob Roe", "bob@example.com", "Order");
    // Here the unfilterable Inbox raises ObjectNotSet and only the arrival handler runs. It walks
    // the folder but skips read mail: Bob's mail is marked for later, the read one gets no mark,
    // and no rows are written.
    fixture.faults().setUnfilterable(*fixture.inbox(), runtime::err::ObjectNotSet);

    fixture.session().wait();
    const auto log = fixture.mailLog();
    EXPECT_THAT(log, Contains("Procedure : ProcessChkMailItems(mailaddin) : About to execute ProcessMailItems for "
                              "special folders"));
    EXPECT_THAT(log, Contains("Skipped : Read property is true :  No : 1 : subject : Old offer in : Inbox"));
    EXPECT_EQ(MailFixture::userProperty(*mail, "ORVAKProcLater"), "1");
    EXPECT_EQ(MailFixture::userProperty(*read, "ORVAKProcLater"), "");
    EXPECT_TRUE(fixture.mailRows().empty());
}

TEST(NewMail, MailThatArrivesOrIsReadDuringThePassIsFollowed) {
    MailFixture fixture;
    auto first = fixture.receive("Ann Lee", "ann@example.com", "One");
    fixture.receive("Bob Roe", "bob@example.com", "Two");
    fixture.receive("Cy Cole", "cy@example.com", "Three");
    fixture.session().wait();
    // At the first chance the pass gives the client the first mail is read; at the next one
    // another mail arrives.
    bool duringPass = false, statusShown = false;
    // Posted callbacks run when the pass gives the client a chance. The first records whether the
    // pass flag is up and the status window is open, then marks "One" read and posts a second
    // callback that delivers "Four". Each of the four subjects is expected to get exactly one row.
    ui::desktop().post([&] {
        duringPass = addin::addInState().newMailRunning;
        for (const auto* window : ui::desktop().openWindows())
            if (window->caption() == "Processing New mails") statusShown = true;
        first->set("UnRead", false);
        first->save();
        ui::desktop().post([&] { fixture.receive("Dee Dunn", "dee@example.com", "Four"); });
    });

    fixture.session().click("Process Mails");
    EXPECT_TRUE(duringPass);
    EXPECT_TRUE(statusShown);
    for (const char* subject : {"One", "Two", "Three", "Four"})
        EXPECT_EQ(rowsAbout(fixture, subject).size(), 1u) << subject;
}

TEST(NewMail, NoPassWhileAMailIsBeingSent) {
    MailFixture fixture;
    fixture.receive("Ann Lee", "ann@example.com", "Offer");
    fixture.remove(addin::testing::MailLogFile);
    // addInState belongs to the whole process, so the flag is put back right after the click and
    // before any expectation. The log was removed first, so a missing start line can only refer to
    // this click.
    addin::addInState().sending = true;
    fixture.session().click("Process Mails");
    addin::addInState().sending = false;
    EXPECT_TRUE(fixture.mailRows().empty());
    EXPECT_THAT(fixture.mailLog(), Not(Contains("*************************Start  : outApp_Events_NewMail*******************")));
}

}  // namespace
