/*
 * Tests the shortcut bar pane: its default group, shortcuts to folders and to path targets,
 * insertion positions, removal by name or index, and refused arguments. The changes are checked in
 * a fresh session opened through `reopen`, so they must be stored and not only held in memory.
 * Groups, like shortcuts, are counted from one and found by name regardless of case. The last test
 * reaches the same groups late-bound through the Contents property.
 */
#include "platform/outlook/folder.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/outlook/tests/store_fixture.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

namespace outlook::testing {
namespace {

using runtime::Variant;
using testkit::errorOf;

class OutlookBarTest : public StoreTest {
protected:
    // The bar as the next session of the mail client finds it.
    OutlookBarPanePtr nextSession() { return OutlookBarPane::open(*reopen()); }

    // Collects shortcut names in bar order, which the tests compare as whole lists.
    static std::vector<std::string> names(const OutlookBarGroupPtr& group) {
        std::vector<std::string> result;
        for (const auto& shortcut : group->shortcuts()->list()) result.push_back(shortcut->name());
        return result;
    }

    // Each test starts from the pane of the fixture's session, so it begins with a new store's
    // single default group of six shortcuts.
    OutlookBarPanePtr pane = OutlookBarPane::open(*ns);
};

TEST_F(OutlookBarTest, ANewStoreHasTheOutlookShortcutsGroupWithTheDefaultFolders) {
    ASSERT_EQ(pane->groups()->count(), 1u);
    OutlookBarGroupPtr first = pane->groups()->item(1);
    EXPECT_EQ(first->name(), "Outlook Shortcuts");
    EXPECT_EQ(names(first), (std::vector<std::string>{"Inbox", "Calendar", "Contacts", "Tasks", "Notes", "Deleted Items"}));
    EXPECT_EQ(first->shortcuts()->item("contacts")->folder()->id(), folder(DefaultFolder::Contacts)->id());
    EXPECT_TRUE(pane->visible());
    EXPECT_EQ(pane->name(), "OutlookBar");
}

TEST_F(OutlookBarTest, ShortcutsToFoldersAndToPagesAreThereInTheNextSession) {
    FolderPtr accounts = ns->root()->folders()->add("Quillmark Accounts", DefaultFolder::Contacts);
    auto shortcuts = pane->groups()->item(1)->shortcuts();
    // The position is counted from one. Accounts goes in at 1, then the path goes in at 1 ahead of
    // it. The Journal folder, added with no name or position, is appended at the end under its
    // folder's name.
    shortcuts->add(accounts, "Quillmark Accounts", 1);
    shortcuts->add(Variant("C:\\Html\\QMHome.HTM"), "Quillmark", 1);
    shortcuts->add(folder(DefaultFolder::Journal));

    auto next = nextSession()->groups()->item("outlook shortcuts")->shortcuts();
    EXPECT_EQ(names(pane->groups()->item(1)), (std::vector<std::string>{"Quillmark", "Quillmark Accounts", "Inbox", "Calendar",
                                                                         "Contacts", "Tasks", "Notes", "Deleted Items", "Journal"}));
    ASSERT_EQ(next->count(), 9u);
    EXPECT_EQ(next->item(1)->target(), Variant("C:\\Html\\QMHome.HTM"));
    // A shortcut to a path has a target but no folder.
    EXPECT_FALSE(next->item(1)->folder());
    EXPECT_EQ(next->item("Quillmark Accounts")->folder()->id(), accounts->id());
    EXPECT_EQ(next->item(9)->name(), "Journal");
}

TEST_F(OutlookBarTest, RemovingTheFirstShortcutOfANameLeavesTheOthersAndLasts) {
    auto shortcuts = pane->groups()->item(1)->shortcuts();
    shortcuts->add(Variant("C:\\Html\\QMHome.HTM"), "Quillmark", 1);
    // The list is now Quillmark(HTM), Inbox, Quillmark(Other), Calendar, and so on. Removing by
    // name, ignoring case, drops only the first match. remove(1) then drops Inbox, which leaves
    // the six names expected below.
    shortcuts->add(Variant("C:\\Html\\Other.HTM"), "Quillmark", 3);
    shortcuts->remove("QUILLMARK");
    EXPECT_EQ(shortcuts->item("Quillmark")->target(), Variant("C:\\Html\\Other.HTM"));
    shortcuts->remove(1);

    auto next = nextSession()->groups()->item(1)->shortcuts();
    EXPECT_EQ(names(nextSession()->groups()->item(1)),
              (std::vector<std::string>{"Quillmark", "Calendar", "Contacts", "Tasks", "Notes", "Deleted Items"}));
    EXPECT_EQ(next->item(1)->target(), Variant("C:\\Html\\Other.HTM"));
}

TEST_F(OutlookBarTest, WrongPlacesAndTargetsAreRefused) {
    auto shortcuts = pane->groups()->item(1)->shortcuts();
    // With six shortcuts, position 8 is refused. An integer target and a non-folder object are
    // type mismatches. Index 7 and an absent name are refused too, and none of these calls changes
    // the count.
    EXPECT_EQ(errorOf([&] { shortcuts->add(Variant("x"), "x", 8); }), runtime::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { shortcuts->add(Variant(std::int64_t{3}), "x"); }), runtime::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { shortcuts->add(Variant(runtime::ObjectPtr(pane)), "x"); }), runtime::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { shortcuts->remove(7); }), runtime::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { shortcuts->remove("Quillmark"); }), runtime::err::InvalidCall);
    EXPECT_EQ(shortcuts->count(), 6u);
}

TEST_F(OutlookBarTest, AShortcutFollowsItsFolderIntoDeletedItemsAndLeadsNowhereOnceItIsGone) {
    FolderPtr projects = folder(DefaultFolder::Inbox)->folders()->add("Projects");
    pane->groups()->item(1)->shortcuts()->add(projects);
    // The first remove sends the folder to Deleted Items, and the shortcut still resolves to the
    // same folder id there. After the second remove, the shortcut has an empty target and no
    // folder.
    projects->remove();
    EXPECT_EQ(nextSession()->groups()->item(1)->shortcuts()->item("Projects")->folder()->id(), projects->id());
    projects->remove();
    auto next = nextSession()->groups()->item(1)->shortcuts()->item("Projects");
    EXPECT_TRUE(next->target().isEmpty());
    EXPECT_FALSE(next->folder());
}

TEST_F(OutlookBarTest, GroupsAndVisibilityLastAndARemovedFirstGroupIsNotMadeAgain) {
    pane->setVisible(false);
    // The group added at position 1 becomes first, and the default group moves to 2 with its six
    // shortcuts. The pane's visibility is stored as well.
    pane->groups()->add("Quillmark", 1)->shortcuts()->add(Variant("C:\\Html\\QMHome.HTM"), "Home");
    auto next = nextSession();
    EXPECT_FALSE(next->visible());
    EXPECT_EQ(next->groups()->item(1)->name(), "Quillmark");
    EXPECT_EQ(next->groups()->item(2)->shortcuts()->count(), 6u);

    next->groups()->remove("Outlook Shortcuts");
    // Once both groups are removed, the next session has none, because the default group is not
    // created again.
    next->groups()->remove(1);
    EXPECT_EQ(nextSession()->groups()->count(), 0u);
}

TEST_F(OutlookBarTest, LateBoundCallersReachGroupsThroughContents) {
    // Groups are reached through Contents. The three-argument Add inserts at position 1, so
    // Item(1) is the new shortcut and the count is 6 + 1 = 7.
    auto groups = pane->getProperty("Contents").asObject()->getProperty("Groups").asObject();
    std::vector<Variant> first{std::int64_t{1}};
    auto group = groups->invoke("Item", first).asObject();
    auto shortcuts = group->getProperty("Shortcuts").asObject();
    std::vector<Variant> add{"C:\\Html\\QMHome.HTM", "Quillmark", std::int64_t{1}};
    shortcuts->invoke("Add", add);
    EXPECT_EQ(shortcuts->invoke("Item", first).asObject()->getProperty("Name"), Variant("Quillmark"));
    EXPECT_EQ(shortcuts->getProperty("Count"), Variant(std::int64_t{7}));
}

}  // namespace
}  // namespace outlook::testing
