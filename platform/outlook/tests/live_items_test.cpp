/*
 * Checks that an Items collection, and a restriction made from it, stay current while mail is
 * changed, moved and removed, either through the test's own namespace or through a second
 * namespace opened on the same store. SetUp fills the inbox with three mails the Waiting filter
 * matches and one read mail. followChanges then runs a fixed list of changes in order, each
 * building on the last. After each change it compares the held restriction with the expected
 * subjects and with a fresh restriction, and compares the held inbox with one read through a newly
 * reopened store.
 */
#include "platform/outlook/tests/store_fixture.h"

#include "platform/outlook/user_properties.h"

#include <gtest/gtest.h>

#include <functional>

namespace outlook::testing {
namespace {

using Subjects = std::vector<std::string>;
// The filter the tests hold: mail that is unread, or that carries the text 1 in ORVAKProcLater.
constexpr std::string_view Waiting = "[UnRead] = True or [ORVAKProcLater] = '1'";

// Collects the subjects in the collection's one-based order.
Subjects subjectsOf(const Items& items) {
    Subjects found;
    for (std::size_t i = 1; i <= items.count(); ++i) found.push_back(items.item(i)->text("Subject"));
    return found;
}

// A collection held across changes shows what one made afresh shows, whether the change is this
// process's own or another's.
class LiveItemsTest : public StoreTest {
protected:
    // Declares ORVAKProcLater as a Text field of the inbox before any mail exists. The mail saved
    // as "read" falls outside Waiting.
    void SetUp() override {
        folder(DefaultFolder::Inbox)->addField("ORVAKProcLater", UserPropertyType::Text);
        for (const char* subject : {"one", "two", "three"}) savedMail(subject);
        savedMail("read", false);
    }

    // Each change made through `by`, then the held collections against ones made afresh.
    void followChanges(const std::shared_ptr<Namespace>& by);

    // Member initializers run before SetUp adds the mails, so this collection must follow changes
    // to show them at all.
    ItemsPtr inbox = folder(DefaultFolder::Inbox)->items();
};

// Returns the first mail in that namespace's inbox with the subject. On no match it records a test
// failure and returns null.
ItemPtr mailIn(const std::shared_ptr<Namespace>& where, std::string_view subject) {
    const auto items = where->getDefaultFolder(DefaultFolder::Inbox)->items();
    for (std::size_t i = 1; i <= items->count(); ++i) {
        if (items->item(i)->text("Subject") == subject) return items->item(i);
    }
    ADD_FAILURE() << "no mail " << subject;
    return nullptr;
}

// One step: its description, the action done through a namespace, and the subjects the held
// restriction must show afterwards.
struct Change {
    const char* what;
    std::function<void(const std::shared_ptr<Namespace>&)> make;
    Subjects waiting;
};

// The steps run in this order, and each one relies on the state the earlier ones left.
const std::vector<Change>& changes() {
    static const std::vector<Change> list{
        {"a mark set on each, as the pass does",
         [](const std::shared_ptr<Namespace>& by) {
             for (const char* subject : {"one", "two", "three"}) {
                 ItemPtr mail = mailIn(by, subject);
                 // The property saved on each matching mail is not part of the filter, so all
                 // three stay in place.
                 mail->userProperties()->add("ORVAKMailSeen", UserPropertyType::Text, false)->setValue("1");
                 mail->save();
             }
         },
         {"one", "two", "three"}},
        {"read: leaves",
         [](const std::shared_ptr<Namespace>& by) {
             ItemPtr mail = mailIn(by, "two");
             // Marking two as read drops it from the filter.
             mail->set("UnRead", false);
             mail->save();
         },
         {"one", "three"}},
        {"marked for later: comes back in its place",
         [](const std::shared_ptr<Namespace>& by) {
             ItemPtr mail = mailIn(by, "two");
             // Two is still read but matches again through ORVAKProcLater, and it shows in its old
             // place between one and three.
             mail->userProperties()->add("ORVAKProcLater")->setValue("1");
             mail->save();
         },
         {"one", "two", "three"}},
        {"new mail: at the end",
         [](const std::shared_ptr<Namespace>& by) {
             // A new unread mail joins after the older matches.
             ItemPtr mail = by->getDefaultFolder(DefaultFolder::Inbox)->items()->add();
             mail->set("Subject", "four");
             mail->set("UnRead", true);
             mail->save();
         },
         {"one", "two", "three", "four"}},
        {"moved away and deleted",
         [](const std::shared_ptr<Namespace>& by) {
             // Moving one to Drafts and deleting three remove both from the held view.
             mailIn(by, "one")->move(by->getDefaultFolder(DefaultFolder::Drafts));
             mailIn(by, "three")->remove();
         },
         {"two", "four"}},
    };
    return list;
}

void LiveItemsTest::followChanges(const std::shared_ptr<Namespace>& by) {
    // The restriction is made once and held across all the changes.
    const ItemsPtr waiting = inbox->restrict(Waiting);
    ASSERT_EQ(waiting->count(), 3u);
    for (const auto& change : changes()) {
        change.make(by);
        EXPECT_EQ(subjectsOf(*waiting), change.waiting) << change.what;
        // The held restriction must equal one made afresh, and the held inbox must equal the inbox
        // read through a newly opened store.
        EXPECT_EQ(subjectsOf(*waiting), subjectsOf(*inbox->restrict(Waiting))) << change.what;
        EXPECT_EQ(subjectsOf(*inbox), subjectsOf(*reopen()->getDefaultFolder(DefaultFolder::Inbox)->items()))
            << change.what;
    }
}

// Changes are made through ns, the namespace that also holds the collections.
TEST_F(LiveItemsTest, ACollectionFollowsTheSavesMovesAndDeletionsOfItsOwnProcess) { followChanges(ns); }

// reopen gives a second namespace on the same store, which makes the changes in place of another
// process.
TEST_F(LiveItemsTest, ACollectionFollowsTheChangesOfAnotherProcess) { followChanges(reopen()); }

}  // namespace
}  // namespace outlook::testing
