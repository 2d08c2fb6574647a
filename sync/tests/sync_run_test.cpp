// The run as the person meets it: its questions, the template check, the contacts backup, Cancel,
// the close box, and the last-run record.

#include "sync/tests/sync_fixture.h"

#include "platform/outlook/faults.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "sync/sync_tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace mailsync::testing {
namespace {

using Rows = std::vector<std::string>;

// Tests drive whole synchronisation runs through a scripted person and check what each run leaves
// behind: rows in the database, log lines, files, mail-client folders and open windows. Each test
// builds a fresh SyncFixture and queues the message boxes it expects, in order, before calling a
// run. LosesOutlookAfter wraps the fixture's own scripted person, so the queued answers still
// apply, and adds a store failure at one chosen question. expectNothingSynchronised states the
// shared outcome of a run that stops before synchronising anything. LastRun reads the last-run
// record checked by most tests.
const std::string LastRun = "select VALUE from QMCONTROL where TYPE = 'SYNC' and CODE = 'DATETIME'";
const std::string ErrorMessage = "Error occurred during synchronization.";
const std::string OfflineMessage =
    "Microsoft outlook has not been configured to allow working in offline mode.  Please check the offline settings "
    "and then try this option.";

// Nothing of the run reached the database: no contact, account or mail rows, no last-run record.
void expectNothingSynchronised(SyncFixture& fixture) {
    EXPECT_TRUE(fixture.rows("select Contact from QMCONTACT").empty());
    EXPECT_TRUE(fixture.rows("select Account from QMACCOUNT").empty());
    EXPECT_TRUE(fixture.rows("select MailID from QMAUDIT").empty());
    EXPECT_TRUE(fixture.rows(LastRun).empty());
    EXPECT_FALSE(fixture.logHas("Start : Timer1_Timer"));
    EXPECT_FALSE(lastSyncTally().ran);
    EXPECT_TRUE(ui::desktop().openWindows().empty());
}

// The scripted person, who after answering the given question loses the mail client (its store
// goes away, as when it works offline without access to its folders).
class LosesOutlookAfter : public ui::User {
public:
    // Installing itself as the desktop's user means every box, form, file request and progress
    // report of the run reaches this object first.
    LosesOutlookAfter(SyncFixture& fixture, std::string prompt) : fixture_(fixture), prompt_(std::move(prompt)) {
        ui::desktop().setUser(this);
    }
    // Hands the desktop back to the fixture's own person, so later runs in the same test are not
    // left pointing at a destroyed object.
    ~LosesOutlookAfter() override { ui::desktop().setUser(&fixture_.user()); }
    // Copying is removed because each copy's destructor would reset the desktop user, and the
    // pointer installed in the constructor names only the original object.
    LosesOutlookAfter(const LosesOutlookAfter&) = delete;
    LosesOutlookAfter& operator=(const LosesOutlookAfter&) = delete;

    int answer(const ui::MessageBox& box) override {
        // The fixture's person answers first, so its queued expectation for this box is still
        // consumed and checked.
        const int answer = fixture_.user().answer(box);
        // The store fails only after the matching question has been answered, so the mail client's
        // next call in the run is the one that meets the missing application.
        if (box.prompt == prompt_) fixture_.session().store()->faults().setApplicationGone();
        return answer;
    }
    void actIn(ui::Form& window) override { fixture_.user().actIn(window); }
    std::optional<std::string> chooseFile(const ui::FileRequest& request) override {
        return fixture_.user().chooseFile(request);
    }
    void seeProgress(const ui::Progress& progress) override { fixture_.user().seeProgress(progress); }

private:
    SyncFixture& fixture_;
    std::string prompt_;
};

TEST(SyncRun, FirstRunAsksOnlyTheFirstQuestionAndRecordsTheRun) {
    SyncFixture fixture;
    // A marker file is left in place before the first run so that its removal at the end can be
    // checked.
    std::ofstream(win::installation().resolve("D:\\QMSYNCH.TXT")) << "left by someone";
    fixture.synchroniseFirstTime(false);
    EXPECT_FALSE(fixture.exists("D:\\QMSYNCH.TXT")) << "the marker file goes at the close-up";
    // The date uses '/' under the default locale; the next test shows the same moment written with
    // '.'.
    EXPECT_EQ(fixture.rows(LastRun), Rows{"25/12/2002~14:30"});
    EXPECT_TRUE(fixture.exists("D:\\QMSYNCON.TXT"));
    EXPECT_TRUE(fixture.logHas("End :  Procedure : ChkOFT"));
    EXPECT_TRUE(fixture.logHas("Start : UpdateMails"));
    EXPECT_TRUE(ui::desktop().openWindows().empty());
    // Deleted Items must be empty, not merely free of the user's contacts.
    EXPECT_EQ(fixture.folder(outlook::DefaultFolder::DeletedItems)->items()->count(), 0u)
        << "the items that taught the folders their fields are gone for good";
}

TEST(SyncRun, TheUsersDateSeparatorWritesTheLastRun) {
    runtime::Locale locale;
    locale.shortDate = "dd.mm.yyyy";
    locale.dateSeparator = ".";
    SyncFixture fixture(locale);
    fixture.synchroniseFirstTime(false);
    EXPECT_EQ(fixture.rows(LastRun), Rows{"25.12.2002~14:30"});
}

TEST(SyncRun, SecondRunAsksAgainAndNoLeavesTheRecord) {
    SyncFixture fixture;
    fixture.synchroniseFirstTime(false);
    // Overwriting the record with a known value makes any later rewrite visible.
    fixture.database().Execute("Update QMCONTROL set [VALUE] = 'earlier' where TYPE = 'SYNC' and CODE = 'DATETIME'");
    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({SecondQuestion, ui::vbNo, "Quillmark", ui::vbYesNo});
    // Answering No to the second question leaves the record as it was, so it still reads
    // 'earlier'.
    fixture.synchronise();
    EXPECT_EQ(fixture.rows(LastRun), Rows{"earlier"});

    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({SecondQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.synchronise();
    EXPECT_EQ(fixture.rows(LastRun), Rows{"25/12/2002~14:30"});
    const auto log = fixture.runLog();
    // Three runs write to the same log here, and exactly two of them write the timer's start line.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Start : Timer1_Timer"), 2) << "both runs of the day in one log";
}

TEST(SyncRun, NoThenNoStillRunsAndNoThenYesStops) {
    struct Case {
        int stop;
        Rows lastRun;
    };
    // With No to the first question, answering No to the stop question still runs and records the
    // time, while Yes stops with no record. Both cases log the skip.
    for (const Case& c : {Case{ui::vbNo, {"25/12/2002~14:30"}}, Case{ui::vbYes, {}}}) {
        SyncFixture fixture;
        fixture.user().expectBox({FirstQuestion, ui::vbNo, "Quillmark", ui::vbYesNo});
        fixture.user().expectBox({StopQuestion, c.stop, "Quillmark", ui::vbYesNo});
        fixture.synchronise();
        EXPECT_EQ(fixture.rows(LastRun), c.lastRun) << c.stop;
        EXPECT_TRUE(fixture.logHas("User skipped the synchronisation routine (for Contacts and Mails)"));
    }
}

TEST(SyncRun, AMissingTemplateIsToldAndTheRunGoesOn) {
    SyncFixture fixture;
    // Only this account template is removed. The run shows one OK box, logs the missing path and
    // still writes one last-run row.
    std::filesystem::remove(win::installation().resolve("D:\\Templates\\ORVKACCT.OFT"));
    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({"Essential file required to synchronise the contacts is not found. ", ui::vbOK,
                              "Quillmark", ui::vbOKOnly});
    fixture.synchronise();
    EXPECT_TRUE(fixture.logHas("Template needed to create Vizidaviva specific Account item was not found : "
                               "D:\\Templates\\ORVKACCT.OFT"));
    EXPECT_EQ(fixture.rows(LastRun).size(), 1u);
}

TEST(SyncRun, NoBackupQuestionWithABackupFolderInAnyCaseOrNoContacts) {
    SyncFixture fixture;
    fixture.addContact("Ann", "Lee", "", "ann@lee.example");
    // The folder's name differs from ContactsBackup only in case, and that is enough for the run
    // to skip the backup.
    fixture.folder(outlook::DefaultFolder::Contacts)->folders()->add("contactsBACKUP");
    fixture.synchroniseFirstTime(false);
    EXPECT_TRUE(fixture.logHas("Skipped creation of ContactsBackup folder"));
}

TEST(SyncRun, TheBackupCopiesContactsAndLeavesNothingInDeletedItems) {
    SyncFixture fixture;
    fixture.addContact("Ann", "Lee", "", "ann@lee.example");
    fixture.addContact("Bob", "Stone", "", "bob@stone.example");
    // A folder the person put in Deleted Items stays there.
    auto mine = fixture.folder(outlook::DefaultFolder::Inbox)->folders()->add("Old things");
    // Removing the user's folder puts it in Deleted Items, where the run must leave it alone.
    mine->remove();
    // A scratch folder of an earlier backup goes.
    fixture.session().store()->root()->folders()->add("TempFolder", outlook::DefaultFolder::Contacts);

    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({BackupQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({"Existing contacts have been backed up in folder ContactsBackup in the Contacts folder",
                              ui::vbOK, "Quillmark", ui::vbOKOnly});
    fixture.synchronise();

    const auto backup = fixture.folder(outlook::DefaultFolder::Contacts)->folders()->find("ContactsBackup");
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->items()->count(), 2u);
    const auto deleted = fixture.folder(outlook::DefaultFolder::DeletedItems)->folders();
    // The only folder left in Deleted Items is the user's, so the scratch TempFolder did not end
    // up there. Folders are counted from 1.
    ASSERT_EQ(deleted->count(), 1u);
    EXPECT_EQ(deleted->item(1)->name(), "Old things");
    EXPECT_TRUE(fixture.logHas("Procedure : CreateBkFolder : All the items were backed up "));
}

TEST(SyncRun, ABackupWithFewerItemsThanContactsStopsTheRunBeforeAnything) {
    // The mail client's copy of Contacts leaves out a contact it cannot read.
    const std::vector<std::pair<const char*, void (outlook::Faults::*)(const outlook::Item&, bool)>> faults = {
        {"unreadable", &outlook::Faults::setUnreadable},
        {"in conflict", &outlook::Faults::setInConflict},
    };
    for (const auto& [what, fault] : faults) {
        SyncFixture fixture;
        fixture.addContact("Ann", "Lee", "Acme", "ann@acme.example");
        const auto damaged = fixture.addContact("Bob", "Stone", "", "bob@stone.example");
        fixture.receive(fixture.folder(outlook::DefaultFolder::Inbox), {"Ann Lee", "ann@acme.example"}, "Offer");
        (fixture.session().store()->faults().*fault)(*damaged, true);

        fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
        fixture.user().expectBox({BackupQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
        fixture.user().expectBox({ErrorMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
        fixture.synchronise();

        // A backup with fewer items than Contacts ends in the generic error box and these two log
        // lines, and never in the success line.
        EXPECT_TRUE(fixture.logHas("Error : Procedure : CreateBkFolder : All the items were not backed up ")) << what;
        EXPECT_TRUE(fixture.logHas("Some error occured during creation of ContactsBackup folder or transferring "
                                   "contacts"))
            << what;
        EXPECT_FALSE(fixture.logHas("Procedure : CreateBkFolder : All the items were backed up ")) << what;
        expectNothingSynchronised(fixture);
        // The faults are cleared before counting, so the damaged contact is counted again; two
        // contacts show that none was replaced.
        fixture.session().store()->faults().clear();
        EXPECT_EQ(fixture.folder(outlook::DefaultFolder::Contacts)->items()->count(), 2u) << what << ": none replaced";
    }
}

TEST(SyncRun, ADefaultFolderOutOfReachIsTheOfflineCase) {
    SyncFixture fixture;
    fixture.addContact("Ann", "Lee", "Acme", "ann@acme.example");
    fixture.receive(fixture.folder(outlook::DefaultFolder::Inbox), {"Ann Lee", "ann@acme.example"}, "Offer");
    // The store goes away right after the backup question is answered, so the backup step meets a
    // missing application and reports the offline case.
    LosesOutlookAfter person(fixture, BackupQuestion);

    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({BackupQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({OfflineMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
    fixture.synchronise();

    const auto log = fixture.runLog();
    const Rows expected = {
        "User selected to take a backup of existing contacts",
        "Start :  Procedure : CreateBkFolder",
        "Error : procedure : CreateBkFolder : Skipped as working in offline mode with no permission to access default "
        "outlook folders",
        " ErrDesc(The remote server machine does not exist or is unavailable) : ErrNo(462)",
        "End :  Procedure : CreateBkFolder",
        "Some error occured during creation of ContactsBackup folder or transferring contacts",
    };
    // The log is searched for the first expected line, and the lines that follow are compared with
    // the expected ones as a block.
    const auto from = std::find(log.begin(), log.end(), expected.front());
    ASSERT_NE(from, log.end());
    // The slice stops at the log's end, so a log that ends early gives a shorter slice and fails
    // the comparison.
    EXPECT_EQ(Rows(from, std::min(log.end(), from + static_cast<std::ptrdiff_t>(expected.size()))), expected);
    expectNothingSynchronised(fixture);
}

TEST(SyncRun, CancelDuringAMailFinishesThatMailThenCloses) {
    SyncFixture fixture;
    fixture.addContactRow("1", "Ann Lee", "ann@lee.example");
    const auto inbox = fixture.folder(outlook::DefaultFolder::Inbox);
    auto first = fixture.receive(inbox, {"Ann Lee", "ann@lee.example"}, "Offer");
    const std::string price = "price list", terms = "terms";
    first->attachments()->addContent("offer.txt", {price.begin(), price.end()});
    first->attachments()->addContent("terms.txt", {terms.begin(), terms.end()});
    // The mail is saved after both attachments are added, so they travel with it into the run.
    first->save();
    fixture.receive(inbox, {"Ann Lee", "ann@lee.example"}, "Later");

    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({StopQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    // Cancel is clicked while the first of the two attachments is being stored. The Yes queued
    // above answers the stop question this raises.
    WhenShown person(fixture.clock(), "Storing attachment offer.txt", [](ui::Form& window) { window.control("Command1").click(); });
    fixture.synchronise();

    EXPECT_TRUE(fixture.logHas("Procedure : Command1_Click : About to rollback"));
    // Only the first mail is recorded, together with both its attachments, so the mail in progress
    // is finished and "Later" is never reached. No last-run row is written, and no window remains
    // open.
    EXPECT_EQ(fixture.rows("select Contact from QmAudit where Type = 'MAIL'"), Rows{"Ann Lee"});
    EXPECT_EQ(fixture.rows("select OldFileName from QmAttachment order by OldFileName"),
              (Rows{"offer.txt", "terms.txt"}));
    EXPECT_TRUE(fixture.rows(LastRun).empty());
    EXPECT_TRUE(ui::desktop().openWindows().empty());
}

}  // namespace
}  // namespace mailsync::testing
