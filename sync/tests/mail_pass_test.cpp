// The mail pass: the mail of the Inbox tree and of Sent Items into the history, once.

#include "sync/tests/sync_fixture.h"

#include "common/mail_marks.h"
#include "platform/outlook/faults.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"

#include <gtest/gtest.h>

namespace mailsync::testing {
namespace {

using Rows = std::vector<std::string>;

const std::string MailRows = "select CallOrType, ContactID, Contact from QMAUDIT where Type = 'MAIL' order by Contact";

outlook::FolderPtr inbox(SyncFixture& fixture) { return fixture.folder(outlook::DefaultFolder::Inbox); }

TEST(MailPass, AReadMailFromAContactIsRecordedAndLeftRead) {
    SyncFixture fixture;
    fixture.addContactRow("1", "Ann Lee", "ann@lee.example");
    auto mail = fixture.receive(inbox(fixture), {"Ann Lee", "ann@lee.example"}, "Offer");
    fixture.synchroniseFirstTime(false);
    EXPECT_EQ(fixture.rows(MailRows), Rows{"I|1|Ann Lee"});
    // The Date column holds the received time that receive stamps, written day before month.
    EXPECT_EQ(fixture.rows("select [Date] from QMAUDIT where Type = 'MAIL'"), Rows{"05/11/2002"});
    const auto stored = inbox(fixture)->items()->item(1);
    EXPECT_EQ(SyncFixture::userProperty(*stored, "ORVAKPROCESSED"), "1");
    EXPECT_EQ(SyncFixture::userProperty(*stored, "ORVAKProcLater"), "0");
    // The code in the history and the code on the stored mail must agree.
    // RowsWhoseMarksWereLostPutTheMarksBack relies on this link.
    EXPECT_EQ(fixture.rows("select MailID from QMAUDIT where Type = 'MAIL'"),
              Rows{SyncFixture::userProperty(*stored, "ZIVAZIZAVIZ")});
    EXPECT_FALSE(runtime::toBoolean(stored->get("UnRead")));
}

TEST(MailPass, SendersAreMatchedAgainstContactsOnly) {
    struct Case {
        const char* what;
        Sender sender;
        Rows rows;
        std::string line;  // logged, when given
    };
    const std::vector<Case> cases = {
        {"an address only an account holds", {"Acme Sales", "sales@acme.example"}, {"I||sales@acme.example"}, ""},
        {"an Exchange sender", {"Ann Lee", "/O=ACME/OU=SITE/CN=RECIPIENTS/CN=ANN"}, {"I||Ann Lee (E-mail)"}, ""},
        {"a display name alone", {"Ann Lee", "Ann Lee"}, {}, "Skipped mail as trimmed senders address was found to be empty"},
    };
    // Each case gets a fresh fixture, so rows written for one case never reach the next case's
    // expectations.
    for (const Case& c : cases) {
        SyncFixture fixture;
        fixture.addAccountRow("9", "Acme", "1", "sales@acme.example");
        fixture.receive(inbox(fixture), c.sender, "Hello");
        fixture.synchroniseFirstTime(false);
        EXPECT_EQ(fixture.rows(MailRows), c.rows) << c.what;
        // An empty line means the case expects nothing in the log.
        if (!c.line.empty()) {
            EXPECT_TRUE(fixture.logHas(c.line)) << c.what;
        }
    }
}

// The mail already carries code 4242, and the history holds a row with that MailID under a
// different EntryId. The pass skips the mail, so the table keeps its single row and the log names
// the code, the subject and the folder.
TEST(MailPass, AMailTheAddInRecordedIsSkipped) {
    SyncFixture fixture;
    fixture.addContactRow("1", "Ann Lee", "ann@lee.example");
    auto mail = fixture.receive(inbox(fixture), {"Ann Lee", "ann@lee.example"}, "Offer");
    mail->userProperties()->add(common::mark::MailCode)->setValue(std::string("4242"));
    mail->save();
    // EntryId is 'other', not the mail's own entry id, so only the MailID can tie this row to the
    // mail.
    fixture.database().Execute("Insert into QMAUDIT (EntryId, Type, CallOrType, Contact, MailID) values ('other', "
                               "'MAIL', 'I', 'Ann Lee', 4242)");
    fixture.synchroniseFirstTime(false);
    EXPECT_EQ(fixture.rows("select MailID from QMAUDIT"), Rows{"4242"});
    EXPECT_TRUE(fixture.logHas("Skipped as SGCODE : 4242 for the mail item found in the database : SubjectOffer in Inbox "));
}

// The log shows which folders the walk takes. Inbox subfolders named Contacts and drafts are
// passed over, together with their Deeper children. Projects and its child are taken. A
// calendar-type folder under the Inbox is still descended into for its mail-type child. Sent Items
// is taken but its Archive subfolder is not. The result is 4 received rows and 1 sent row.
TEST(MailPass, TheFolderWalksTakeTheInboxTreeAndSentItemsOnly) {
    SyncFixture fixture;
    const auto in = inbox(fixture);
    const Sender ann{"Ann Lee", "ann@lee.example"};
    for (const char* name : {"Contacts", "drafts", "Projects"}) {
        auto sub = in->folders()->add(name);
        fixture.receive(sub, ann, std::string("in ") + name);
        fixture.receive(sub->folders()->add("Deeper"), ann, std::string("under ") + name);
    }
    auto calendar = in->folders()->add("Meetings", outlook::DefaultFolder::Calendar);
    fixture.receive(calendar->folders()->add("Notes from meetings", outlook::DefaultFolder::Inbox), ann, "under the calendar");
    fixture.receive(in, ann, "in the Inbox");
    const auto sentItems = fixture.folder(outlook::DefaultFolder::SentItems);
    fixture.sent(sentItems, {"bob@stone.example"}, "sent");
    fixture.sent(sentItems->folders()->add("Archive"), {"bob@stone.example"}, "archived");

    fixture.synchroniseFirstTime(false);
    const auto lines = fixture.runLog();
    Rows subjects;
    // An rfind at position 0 is a prefix test, so only the per-mail "processing" lines are kept.
    for (const auto& line : lines) {
        if (line.rfind("processing : Subject", 0) == 0) subjects.push_back(line);
    }
    // The order shows that a subfolder's child is done before the subfolder's own mail ("under
    // Projects" before "in Projects"). It also shows that the Inbox's own mail comes after all its
    // subfolders.
    EXPECT_EQ(subjects, (Rows{"processing : Subject : under Projects", "processing : Subject : in Projects",
                              "processing : Subject : under the calendar", "processing : Subject : in the Inbox",
                              "processing : Subject : sent"}));
    EXPECT_EQ(fixture.rows("select CallOrType, count(*) from QMAUDIT group by CallOrType"), (Rows{"I|4", "O|1"}));
}

// Sent Items renamed in another language is not found, so nothing is recorded. The SYNC control
// row still gets the fixture clock's time, so the run counts as complete.
TEST(MailPass, SentItemsUnderTheNameOfAnotherLanguageIsNotTaken) {
    SyncFixture fixture;
    const auto sentItems = fixture.folder(outlook::DefaultFolder::SentItems);
    sentItems->setName("Gesendete Objekte");
    fixture.sent(sentItems, {"bob@stone.example"}, "sent");
    fixture.synchroniseFirstTime(false);
    EXPECT_TRUE(fixture.rows("select MailID from QMAUDIT").empty());
    EXPECT_FALSE(fixture.logHas("processing : Subject : sent"));
    EXPECT_EQ(fixture.rows("select VALUE from QMCONTROL where TYPE = 'SYNC'"), Rows{"25/12/2002~14:30"});
}

// One O row is written per recipient. The two contacts carry their ids and the stranger carries an
// empty id and the raw address. All three rows share the one time that sent stamps.
TEST(MailPass, ASentMailToTwoContactsAndAStrangerHasThreeRows) {
    SyncFixture fixture;
    fixture.addContactRow("1", "Ann Lee", "ann@lee.example");
    fixture.addContactRow("2", "Bob Stone", "bob@stone.example");
    fixture.sent(fixture.folder(outlook::DefaultFolder::SentItems),
                 {"ann@lee.example", "bob@stone.example", "who@else.example"}, "Prices");
    fixture.synchroniseFirstTime(false);
    EXPECT_EQ(fixture.rows(MailRows), (Rows{"O|1|Ann Lee", "O|2|Bob Stone", "O||who@else.example"}));
    EXPECT_EQ(fixture.rows("select distinct [Date] from QMAUDIT where Type = 'MAIL'"), Rows{"07/10/2002"});
}

// Three mails in conflict bring one ConflictMessage, scripted only once. Only the fourth mail is
// recorded, and its sender has no contact row, so the id is empty.
TEST(MailPass, ThreeConflictsGiveOneMessage) {
    SyncFixture fixture;
    for (int i = 0; i < 3; ++i) {
        auto mail = fixture.receive(inbox(fixture), {"Ann Lee", "ann@lee.example"}, "Offer " + std::to_string(i));
        fixture.session().store()->faults().setInConflict(*mail);
    }
    fixture.receive(inbox(fixture), {"Ann Lee", "ann@lee.example"}, "Fine");
    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({ConflictMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
    fixture.synchronise();
    EXPECT_EQ(fixture.rows(MailRows), Rows{"I||ann@lee.example"});
}

// After the first run a SYNC control row exists, so the second question is asked too. The rerun
// leaves exactly the two rows of the first run.
TEST(MailPass, ASecondRunSkipsEverything) {
    SyncFixture fixture;
    fixture.addContactRow("1", "Ann Lee", "ann@lee.example");
    fixture.receive(inbox(fixture), {"Ann Lee", "ann@lee.example"}, "Offer");
    fixture.sent(fixture.folder(outlook::DefaultFolder::SentItems), {"ann@lee.example"}, "Reply");
    fixture.synchroniseFirstTime(false);
    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({SecondQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.synchronise();
    EXPECT_EQ(fixture.rows(MailRows), (Rows{"I|1|Ann Lee", "O|1|Ann Lee"}));
}

// Removing every user property from a recorded mail leaves its history row without its marks. The
// rerun must reuse the recorded code instead of adding a row.
TEST(MailPass, RowsWhoseMarksWereLostPutTheMarksBack) {
    SyncFixture fixture;
    fixture.addContactRow("1", "Ann Lee", "ann@lee.example");
    fixture.receive(inbox(fixture), {"Ann Lee", "ann@lee.example"}, "Offer");
    fixture.synchroniseFirstTime(false);
    const Rows recorded = fixture.rows("select MailID from QMAUDIT where Type = 'MAIL'");
    ASSERT_EQ(recorded.size(), 1u);
    // As a run ended between the mail's rows and the save of its marks leaves it.
    auto item = inbox(fixture)->items()->item(1);
    const auto properties = item->userProperties();
    // The loop counts down because removing by 1-based index shifts the later properties. With a
    // count of 0 the body never runs, and the unsigned i stops at 1 without wrapping.
    for (std::size_t i = properties->count(); i >= 1; --i) properties->remove(i);
    item->save();

    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({SecondQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.synchronise();
    // No second row is written, and the recorded code and the ORVAKPROCESSED mark are put back on
    // the mail.
    EXPECT_EQ(fixture.rows("select MailID from QMAUDIT where Type = 'MAIL'"), recorded);
    const auto again = inbox(fixture)->items()->item(1);
    EXPECT_EQ(SyncFixture::userProperty(*again, "ZIVAZIZAVIZ"), recorded[0]);
    EXPECT_EQ(SyncFixture::userProperty(*again, "ORVAKPROCESSED"), "1");
}

}  // namespace
}  // namespace mailsync::testing
