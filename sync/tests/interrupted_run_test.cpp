// Runs ended at chosen moments by the end of their process, then run again: every mail recorded
// once, with one mail code, and the database and the store open as before.

#include "sync/tests/sync_fixture.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/session_user.h"
#include "platform/ui/desktop.h"
#include "sync/qm_sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace mailsync::testing {
namespace {

// Answers Yes to everything and never acts in a window: the person of a run that is ended.
class SaysYes : public ui::User {
public:
    int answer(const ui::MessageBox&) override { return ui::vbYes; }
    void actIn(ui::Form&) override {}
    std::optional<std::string> chooseFile(const ui::FileRequest&) override { return std::nullopt; }
    void seeProgress(const ui::Progress&) override {}
};

// A run in a process of its own, ended by SIGKILL after the delay unless it has ended first;
// whether it was ended.
bool runEndedAfter(std::chrono::milliseconds delay) {
    const pid_t child = fork();
    if (child == 0) {
        SaysYes person;
        ui::ScopedDesktop desktop(person);
        outlook::SessionOptions options;
        options.withWindow = false;
        outlook::SessionUser session(options);
        session.startSession();
        auto synchroniser = runtime::registry().createObject(SynchroniserClassId);
        std::vector<runtime::Variant> none;
        synchroniser->invoke("Display", none);
        session.endSession();
        _exit(0);
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return false;
}

TEST(InterruptedRuns, EveryMailIsRecordedOnceWithOneCode) {
    SyncFixture fixture;
    const auto inbox = fixture.folder(outlook::DefaultFolder::Inbox);
    const auto sentItems = fixture.folder(outlook::DefaultFolder::SentItems);
    for (int i = 0; i < 12; ++i) fixture.addContactRow(std::to_string(i + 1), "Person " + std::to_string(i), "p" + std::to_string(i) + "@known.example");
    for (int i = 0; i < 30; ++i) {
        const std::string who = i % 2 ? "p" + std::to_string(i % 12) + "@known.example" : "x" + std::to_string(i) + "@stranger.example";
        auto mail = fixture.receive(inbox, {"Sender " + std::to_string(i), who}, "Mail " + std::to_string(i));
        if (i % 5 == 0) {
            const std::string content = "content " + std::to_string(i);
            mail->attachments()->addContent("file" + std::to_string(i) + ".txt", {content.begin(), content.end()});
            mail->save();
        }
    }
    for (int i = 0; i < 6; ++i)
        fixture.sent(sentItems, {"p" + std::to_string(i) + "@known.example", "y" + std::to_string(i) + "@stranger.example"},
                     "Sent " + std::to_string(i));
    fixture.session().endSession();

    // Moments anywhere in a run: what is asserted holds whenever the end comes, so a moment that
    // falls after the run's own end costs the test nothing but that run.
    std::mt19937 moments(std::random_device{}());
    std::uniform_int_distribution<int> moment(20, 1500);
    for (int run = 0; run < 5; ++run) runEndedAfter(std::chrono::milliseconds(moment(moments)));

    fixture.session().startSession();
    fixture.user().expectBox({FirstQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    if (!fixture.rows("select VALUE from QMCONTROL where TYPE = 'SYNC'").empty())
        fixture.user().expectBox({SecondQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    fixture.synchronise();

    std::set<std::string> codes;
    std::size_t mails = 0;
    for (const auto& folder : {inbox, sentItems}) {
        folder->items()->forEach([&](const outlook::ItemPtr& item) {
            ++mails;
            const std::string code = SyncFixture::userProperty(*item, "ZIVAZIZAVIZ");
            EXPECT_FALSE(code.empty()) << item->text("Subject");
            codes.insert(code);
            const auto rows = fixture.rows("select distinct MailID from QMAUDIT where Type = 'MAIL' and EntryID = '" +
                                           item->entryId() + "'");
            EXPECT_EQ(rows, std::vector<std::string>{code}) << item->text("Subject");
        });
    }
    EXPECT_EQ(mails, 36u);
    EXPECT_EQ(codes.size(), mails);
    EXPECT_EQ(fixture.rows("select distinct MailID from QMAUDIT where Type = 'MAIL'").size(), mails);
}

}  // namespace
}  // namespace mailsync::testing
