// The run as the person meets it: its questions, the template check, the contacts backup, Cancel,
// and the last-run record.

#include "sync/tests/sync_fixture.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/static_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace mailsync::testing {
namespace {

using Rows = std::vector<std::string>;

const std::string LastRun = "select VALUE from QMCONTROL where TYPE = 'SYNC' and CODE = 'DATETIME'";

TEST(SyncRun, FirstRunAsksOnlyTheFirstQuestionAndRecordsTheRun) {
    SyncFixture fixture;
    std::ofstream(win::installation().resolve("D:\\QMSYNCH.TXT")) << "left by someone";
    fixture.synchroniseFirstTime(false);
    EXPECT_FALSE(fixture.exists("D:\\QMSYNCH.TXT")) << "the marker file goes at the close-up";
    EXPECT_EQ(fixture.rows(LastRun), Rows{"25/12/2002~14:30"});
    EXPECT_TRUE(fixture.exists("D:\\QMSYNCON.TXT"));
    EXPECT_TRUE(fixture.logHas("End :  Procedure : ChkOFT"));
    EXPECT_TRUE(fixture.logHas("Start : UpdateMails"));
    EXPECT_TRUE(ui::desktop().openWindows().empty());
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
    fixture.database().Execute("Update QMCONTROL set [VALUE] = 'earlier' where TYPE = 'SYNC' and CODE = 'DATETIME'");
    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({SecondQuestion, ui::vbNo, "Quillmark", ui::vbYesNo});
    fixture.synchronise();
    EXPECT_EQ(fixture.rows(LastRun), Rows{"earlier"});

    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({SecondQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.synchronise();
    EXPECT_EQ(fixture.rows(LastRun), Rows{"25/12/2002~14:30"});
}

TEST(SyncRun, NoThenNoStillRunsAndNoThenYesStops) {
    struct Case {
        int stop;
        Rows lastRun;
    };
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
    ASSERT_EQ(deleted->count(), 1u);
    EXPECT_EQ(deleted->item(1)->name(), "Old things");
    EXPECT_TRUE(fixture.logHas("Procedure : CreateBkFolder : All the items were backed up "));
}

// The person watching the window presses Cancel when it shows the phase text, once.
class CancelWhenShown {
public:
    CancelWhenShown(win::ManualClock* clock, std::string phaseStart) : clock_(clock), phase_(std::move(phaseStart)) { watch(); }

private:
    void watch() {
        ui::desktop().post([this] {
            for (ui::Form* window : ui::desktop().openWindows()) {
                if (window->name() != "Form1" || pressed_) continue;
                const auto& label = dynamic_cast<ui::Label&>(window->control("Prog__Lbl"));
                if (label.caption().rfind(phase_, 0) != 0) continue;
                pressed_ = true;
                window->control("Command1").click();
            }
            if (clock_) clock_->advanceMilliseconds(5);
            if (!ui::desktop().openWindows().empty() || !pressed_) watch();
        });
    }

    win::ManualClock* clock_;
    std::string phase_;
    bool pressed_ = false;
};

TEST(SyncRun, CancelDuringAMailFinishesThatMailThenCloses) {
    SyncFixture fixture;
    fixture.addContactRow("1", "Ann Lee", "ann@lee.example");
    const auto inbox = fixture.folder(outlook::DefaultFolder::Inbox);
    auto first = fixture.receive(inbox, {"Ann Lee", "ann@lee.example"}, "Offer");
    const std::string price = "price list", terms = "terms";
    first->attachments()->addContent("offer.txt", {price.begin(), price.end()});
    first->attachments()->addContent("terms.txt", {terms.begin(), terms.end()});
    first->save();
    fixture.receive(inbox, {"Ann Lee", "ann@lee.example"}, "Later");

    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.user().expectBox({StopQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    CancelWhenShown person(&fixture.clock(), "Storing attachment offer.txt");
    fixture.synchronise();

    EXPECT_TRUE(fixture.logHas("Procedure : Command1_Click : About to rollback"));
    EXPECT_EQ(fixture.rows("select Contact from QmAudit where Type = 'MAIL'"), Rows{"Ann Lee"});
    EXPECT_EQ(fixture.rows("select OldFileName from QmAttachment order by OldFileName"),
              (Rows{"offer.txt", "terms.txt"}));
    EXPECT_TRUE(fixture.rows(LastRun).empty());
    EXPECT_TRUE(ui::desktop().openWindows().empty());
}

}  // namespace
}  // namespace mailsync::testing
