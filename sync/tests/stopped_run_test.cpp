// Runs stopped part-way, by the mail client closing or by the person's close box: the stage's own
// line, the window gone, no last-run record, and every mail recorded before the stop once, with
// nothing half-written for a later run to double.

#include "sync/tests/sync_fixture.h"

#include "platform/outlook/faults.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"

#include <gtest/gtest.h>

namespace mailsync::testing {
namespace {

using Rows = std::vector<std::string>;

// The last-run record. The tests expect it absent after a stopped run and set to the fixture
// clock's time after a run that completes.
const std::string LastRun = "select VALUE from QMCONTROL where TYPE = 'SYNC' and CODE = 'DATETIME'";
// Contact names of mail rows in sorted order. A contact appears once per row, so after a full run
// Bob appears twice, once received and once sent.
const std::string MailRows = "select Contact from QMAUDIT where Type = 'MAIL' order by Contact";
const Sender Ann{"Ann Lee", "ann@lee.example"};
const Sender Bob{"Bob Stone", "bob@stone.example"};

// The log line expected when the mail client goes away inside the given procedure. logHas compares
// against log lines cut at their last " : ", so this text is the line without whatever follows
// that point.
std::string closedLine(const std::string& procedure) {
    return "Procedure : " + procedure +
           "(Outlook sync) : Stopped synchronisation as Outlook closed : ErrDesc (The remote server machine does not "
           "exist or is unavailable) : ErrNo (462)";
}

// Two plain contacts, a mail from each in the Inbox and one to Bob in Sent Items.
void twoContactsAndTheirMails(SyncFixture& fixture) {
    // Both contacts are created in the mail client's Contacts, not as database rows, so QMCONTACT
    // rows can only come from the run's contact pass.
    fixture.addContact("Ann", "Lee", "", Ann.address);
    fixture.addContact("Bob", "Stone", "", Bob.address);
    const auto inbox = fixture.folder(outlook::DefaultFolder::Inbox);
    fixture.receive(inbox, Ann, "From Ann");
    fixture.receive(inbox, Bob, "From Bob");
    fixture.sent(fixture.folder(outlook::DefaultFolder::SentItems), {Bob.address}, "To Bob");
}

// Every mail of the Inbox recorded carries one mail code, and the history holds that code for it
// alone; a mail not recorded has neither.
void expectEachMailRecordedOnce(SyncFixture& fixture) {
    // Both folders are checked. A mail without a code must have no row for its entry id, and a
    // mail with a code must have exactly one row holding that code.
    for (const auto which : {outlook::DefaultFolder::Inbox, outlook::DefaultFolder::SentItems}) {
        fixture.folder(which)->items()->forEach([&](const outlook::ItemPtr& item) {
            const std::string code = SyncFixture::userProperty(*item, "ZIVAZIZAVIZ");
            EXPECT_EQ(fixture.rows("select MailID from QMAUDIT where Type = 'MAIL' and EntryID = '" + item->entryId() +
                                   "'"),
                      code.empty() ? Rows{} : Rows{code})
                << item->text("Subject");
        });
    }
}

// A stopped run writes no last-run record, so the rerun is scripted with the first question and
// the backup question (answered No), not the second question.
void synchroniseAgain(SyncFixture& fixture) {
    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({BackupQuestion, ui::vbNo, "Quillmark", ui::vbYesNo});
    fixture.synchronise();
}

// In each case the client vanishes during one stage: while Bob's contact is updated, while Bob's
// received mail is processed, or while Bob's sent mail is processed. Each stage logs its own
// procedure's line, closes the window, writes no last-run record and keeps only what came before.
// A rerun on a restored client then completes everything once.
TEST(SyncRun, OutlookClosingStopsEitherPassWithItsOwnLine) {
    struct Case {
        const char* phase;  // what the window shows when the mail client goes
        std::string line;
        Rows contacts;
        Rows mails;
    };
    const std::vector<Case> cases = {
        {"Updating Bob Stone in Contacts list", closedLine("Timer1_Timer"), {"Ann Lee"}, {}},
        {"Synchronising mail from bob@stone.example", closedLine("ProcessMailItems"), {"Ann Lee", "Bob Stone"},
         {"Ann Lee"}},
        {"Synchronising mail sent to bob@stone.example", closedLine("ProcItemSent"), {"Ann Lee", "Bob Stone"},
         {"Ann Lee", "Bob Stone"}},
    };
    for (const Case& c : cases) {
        SyncFixture fixture;
        twoContactsAndTheirMails(fixture);
        // When the progress label first begins with the phase text, the store is set so that the
        // application counts as gone.
        WhenShown outlookCloses(fixture.clock(), c.phase,
                                [&](ui::Form&) { fixture.session().store()->faults().setApplicationGone(); });
        fixture.synchroniseFirstTime(true);
        EXPECT_TRUE(outlookCloses.acted()) << c.phase;
        EXPECT_TRUE(fixture.logHas(c.line)) << c.phase;
        EXPECT_TRUE(ui::desktop().openWindows().empty()) << c.phase;
        EXPECT_TRUE(fixture.rows(LastRun).empty()) << c.phase;
        EXPECT_EQ(fixture.rows("select Contact from QMCONTACT order by Contact"), c.contacts) << c.phase;
        EXPECT_EQ(fixture.rows(MailRows), c.mails) << c.phase;

        // Clearing the faults lets the rerun reach a working client.
        fixture.session().store()->faults().clear();
        synchroniseAgain(fixture);
        EXPECT_EQ(fixture.rows("select Contact from QMCONTACT order by Contact"), (Rows{"Ann Lee", "Bob Stone"}))
            << c.phase;
        EXPECT_EQ(fixture.rows(MailRows), (Rows{"Ann Lee", "Bob Stone", "Bob Stone"})) << c.phase;
        expectEachMailRecordedOnce(fixture);
        EXPECT_EQ(fixture.rows(LastRun), Rows{"25/12/2002~14:30"}) << c.phase;
    }
}

// The person closes the window while the first mail's attachment is stored. Answering No to the
// stop question lets the run finish and record both mails. Answering Yes logs a rollback, records
// only Ann's mail and leaves no last-run record. The attachment row remains in both cases.
TEST(SyncRun, TheCloseBoxAsksTheStopQuestion) {
    struct Case {
        int stop;
        Rows mails;
        Rows lastRun;
    };
    const std::vector<Case> cases = {
        {ui::vbNo, {"Ann Lee", "Bob Stone"}, {"25/12/2002~14:30"}},
        {ui::vbYes, {"Ann Lee"}, {}},
    };
    for (const Case& c : cases) {
        SyncFixture fixture;
        fixture.addContactRow("1", "Ann Lee", Ann.address);
        fixture.addContactRow("2", "Bob Stone", Bob.address);
        const auto inbox = fixture.folder(outlook::DefaultFolder::Inbox);
        auto first = fixture.receive(inbox, Ann, "From Ann");
        const std::string price = "price list";
        first->attachments()->addContent("offer.txt", {price.begin(), price.end()});
        first->save();
        fixture.receive(inbox, Bob, "From Bob");

        fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
        fixture.user().expectBox({StopQuestion, c.stop, "Quillmark", ui::vbYesNo});
        // The close comes while Ann's mail is part-way, during the store of its attachment.
        WhenShown person(fixture.clock(), "Storing attachment offer.txt", [](ui::Form& window) { window.close(); });
        fixture.synchronise();

        EXPECT_TRUE(person.acted()) << c.stop;
        // The rollback line appears only when the stop is confirmed.
        EXPECT_EQ(fixture.logHas("Procedure : Command1_Click : About to rollback"), c.stop == ui::vbYes) << c.stop;
        EXPECT_EQ(fixture.rows(MailRows), c.mails) << c.stop;
        EXPECT_EQ(fixture.rows("select OldFileName from QmAttachment"), Rows{"offer.txt"}) << c.stop;
        EXPECT_EQ(fixture.rows(LastRun), c.lastRun) << c.stop;
        EXPECT_TRUE(ui::desktop().openWindows().empty()) << c.stop;
        expectEachMailRecordedOnce(fixture);
    }
}

}  // namespace
}  // namespace mailsync::testing
