#include "platform/outlook/grouped_saves.h"
#include "platform/outlook/import/item_json.h"
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace outlook::testing {
namespace {

class ProcessTest : public StoreTest {
protected:
    // Runs the step in a child process that opens the store itself; its exit status is returned.
    static int inChild(const std::function<bool()>& step) {
        const pid_t child = fork();
        if (child == 0) {
            bool ok = false;
            try {
                ok = step();
            } catch (...) {
                ok = false;
            }
            _exit(ok ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ProcessTest, ItemsImportedByAnotherProcessAreListedUnchanged) {
    const auto mbox = installation.root() / "two.mbox";
    std::ofstream(mbox) << "From a Mon Dec 24 10:00:00 2001\nFrom: Ann <ann@example.com>\nSubject: first\n\none\n\n"
                           "From b Mon Dec 24 11:00:00 2001\nFrom: bob@example.com\nSubject: second\n\ntwo\n";
    auto inbox = folder(DefaultFolder::Inbox)->items();
    std::vector<std::string> added;
    auto onAdd = inbox->ItemAdd.connect([&](const ItemPtr& item) { added.push_back(item->text("Subject")); });

    ASSERT_EQ(inChild([&] {
                  auto other = Namespace::openProfile("Test");
                  return importMail(mbox, other->getDefaultFolder(DefaultFolder::Inbox)).imported == 2;
              }),
              0);

    ASSERT_EQ(inbox->count(), 2u);
    EXPECT_EQ(inbox->item(1)->text("SenderName"), "Ann");
    EXPECT_EQ(inbox->item(2)->text("Body"), "two\n");
    ns->pollChanges();
    EXPECT_EQ(added, (std::vector<std::string>{"first", "second"}));

    // Listed again by a process of its own, every property reads the same.
    const nlohmann::json here = itemToJson(*inbox->item(1));
    const auto exported = installation.root() / "listed.json";
    ASSERT_EQ(inChild([&] {
                  auto other = Namespace::openProfile("Test");
                  std::ofstream(exported) << itemToJson(*other->getDefaultFolder(DefaultFolder::Inbox)->items()->item(1)).dump();
                  return true;
              }),
              0);
    std::ifstream in(exported);
    EXPECT_EQ(nlohmann::json::parse(in), here);
}

TEST_F(ProcessTest, TwoProcessesWritingAtOnceBothSucceed) {
    constexpr int EachWrites = 60;
    const pid_t child = fork();
    if (child == 0) {
        try {
            auto other = Namespace::openProfile("Test");
            for (int i = 0; i < EachWrites; ++i) {
                ItemPtr mail = other->getDefaultFolder(DefaultFolder::Inbox)->items()->add();
                mail->set("Subject", "child " + std::to_string(i));
                mail->save();
            }
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    for (int i = 0; i < EachWrites; ++i) savedMail("parent " + std::to_string(i));
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->count(), 2u * EachWrites);
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->restrict("[Subject] = 'child 59'")->count(), 1u);
}

TEST_F(ProcessTest, SavesSyncedLateAreSeenAtOnceAndOutliveAKilledProcess) {
    const ItemPtr mail = savedMail("waiting");
    const std::string entryId = mail->entryId();
    // The child saves under the late sync and ends without finishing it, as a killed pass does.
    ASSERT_EQ(inChild([&] {
                  auto other = Namespace::openProfile("Test");
                  LateSyncedSaves late(*other->getDefaultFolder(DefaultFolder::Inbox));
                  ItemPtr same = other->getItemFromId(entryId);
                  same->userProperties()->add("Recorded", UserPropertyType::Text)->setValue(std::string("1"));
                  same->save();
                  ItemPtr next = other->getDefaultFolder(DefaultFolder::Inbox)->items()->add();
                  next->set("Subject", "after");
                  next->save();
                  _exit(0);
                  return true;
              }),
              0);
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->restrict("[Recorded] = '1'")->count(), 1u);
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->restrict("[Subject] = 'after'")->count(), 1u);

    // Saves after the late sync has finished wait for the disk again, and go on working.
    {
        LateSyncedSaves late(*folder(DefaultFolder::Inbox));
        savedMail("inside");
        late.finish();
    }
    savedMail("outside");
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->count(), 4u);
}

// What must reach the disk before the saves (rows they stand for) is waited for before each
// checkpoint of the saves and before the end; a wait that fails holds the checkpoint back and
// the saves go on.
TEST_F(ProcessTest, SavesSyncedLateWaitForWhatMustReachTheDiskFirst) {
    const std::string body(64 * 1024, 'b');  // some sixteen pages a save: a checkpoint within 300
    int waits = 0;
    bool failing = true;
    LateSyncedSaves late(*folder(DefaultFolder::Inbox), [&] {
        ++waits;
        if (failing) throw std::runtime_error("not on the disk");
    });
    for (int i = 0; i < 300; ++i) {
        ItemPtr mail = savedMail("large " + std::to_string(i));
        mail->set("Body", body);
        mail->save();
    }
    EXPECT_GT(waits, 1);  // every commit past the checkpoint size asks again while it fails
    failing = false;
    const int beforeEnd = waits;
    late.finish();
    EXPECT_EQ(waits, beforeEnd + 1);
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->count(), 300u);
}

// Saves grouped until asked reach other processes only when committed, and undone ones never
// give their entry identifiers to later items.
TEST_F(ProcessTest, SavesGroupedUntilAskedAreSeenOnlyOnceCommittedAndUndoneOnesLeaveNoTrace) {
    const auto othersSee = [&](const std::string& subject) {
        return inChild([&] {
            auto other = Namespace::openProfile("Test");
            const auto found = other->getDefaultFolder(DefaultFolder::Inbox)->items()->restrict("[Subject] = '" + subject + "'");
            return found->count() == 1;
        }) == 0;
    };
    std::string undoneId;
    {
        GroupedSaves grouped(*folder(DefaultFolder::Inbox), GroupedSaves::Commits::WhenAsked);
        savedMail("kept");
        EXPECT_FALSE(othersSee("kept"));
        grouped.commit();
        EXPECT_TRUE(othersSee("kept"));
        undoneId = savedMail("undone")->entryId();
        EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->count(), 2u);
        grouped.abandon();
    }
    EXPECT_FALSE(othersSee("undone"));
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->count(), 1u);
    // Each save commits alone again, under an entry identifier of its own.
    const ItemPtr after = savedMail("after");
    EXPECT_NE(after->entryId(), undoneId);
    EXPECT_TRUE(othersSee("after"));
    {
        GroupedSaves grouped(*folder(DefaultFolder::Inbox), GroupedSaves::Commits::WhenAsked);
        EXPECT_NE(savedMail("later")->entryId(), undoneId);
        grouped.finish();
    }
    EXPECT_TRUE(othersSee("later"));
}

}  // namespace
}  // namespace outlook::testing
