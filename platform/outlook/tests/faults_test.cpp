/*
 * Tests the fault switches that StoreTest's namespace offers: items in conflict, unreadable items,
 * a lost application and unfilterable folders. The local errorOf turns each step's raised error
 * into its number, so each test checks which number a faulted call raises and that clearing the
 * fault restores normal behaviour.
 */
#include "platform/outlook/tests/store_fixture.h"

#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"

#include <gtest/gtest.h>

namespace outlook::testing {
namespace {

// Gives 0 when the step raises nothing; otherwise the number of the error that skipErrors caught.
int errorOf(const std::function<void()>& step) {
    const auto error = runtime::skipErrors(step);
    return error ? error->number() : 0;
}

class FaultsTest : public StoreTest {};

TEST_F(FaultsTest, AnItemInConflictOrUnreadableRaisesWhenTouchedButStaysInItsCollection) {
    ItemPtr conflicted = savedMail("one");
    ItemPtr unreadable = savedMail("two");
    ItemPtr fine = savedMail("three");
    ns->faults().setInConflict(*conflicted);
    ns->faults().setUnreadable(*unreadable);

    auto items = folder(DefaultFolder::Inbox)->items();
    // Faulted items are still counted; the fault shows only when an item is touched.
    EXPECT_EQ(items->count(), 3u);
    // A conflict raises even on objectClass, so no property of the item can be read.
    EXPECT_EQ(errorOf([&] { items->item(1)->objectClass(); }), runtime::err::ItemInConflict);
    EXPECT_EQ(errorOf([&] { items->item(1)->userProperties(); }), runtime::err::ItemInConflict);
    // An unreadable item fails both reading and saving with OperationFailed.
    EXPECT_EQ(errorOf([&] { items->item(2)->text("Subject"); }), runtime::err::OperationFailed);
    EXPECT_EQ(errorOf([&] { items->item(2)->save(); }), runtime::err::OperationFailed);
    // The unfaulted third item still reads normally.
    EXPECT_EQ(items->item(3)->text("Subject"), "three");

    // The false argument clears the conflict, and the handle held from before now reads.
    ns->faults().setInConflict(*conflicted, false);
    EXPECT_EQ(conflicted->text("Subject"), "one");
}

TEST_F(FaultsTest, AFolderCopyLeavesOutTheItemsItCannotRead) {
    savedMail("one");
    ItemPtr conflicted = savedMail("two");
    ItemPtr unreadable = savedMail("three");
    ns->faults().setInConflict(*conflicted);
    ns->faults().setUnreadable(*unreadable);
    // The copy goes into a new root folder named "TempFolder" and returns the copied folder.
    FolderPtr copy = folder(DefaultFolder::Inbox)->copyTo(ns->root()->folders()->add("TempFolder"));
    ASSERT_EQ(copy->items()->count(), 1u);
    EXPECT_EQ(copy->items()->item(1)->text("Subject"), "one");
    // The source folder keeps all three items, including the faulted ones.
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->count(), 3u);
}

TEST_F(FaultsTest, TheApplicationGoneRaises462Everywhere) {
    ItemPtr mail = savedMail("one");
    auto items = folder(DefaultFolder::Inbox)->items();
    // With the application marked gone, each step below raises ServerUnavailable, whether it
    // touches the namespace, a collection or an item.
    ns->faults().setApplicationGone();
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { ns->getDefaultFolder(DefaultFolder::Inbox); },
             [&] { items->count(); },
             [&] { mail->text("Subject"); },
             [&] { mail->save(); },
             [&] { items->restrict("[UnRead] = True"); },
         }) {
        EXPECT_EQ(errorOf(step), runtime::err::ServerUnavailable);
    }
    // Passing false restores access; the items handle taken earlier still works.
    ns->faults().setApplicationGone(false);
    EXPECT_EQ(items->count(), 1u);
}

TEST_F(FaultsTest, AFolderThatCannotBeFilteredRaisesTheNumberGiven) {
    FolderPtr inbox = folder(DefaultFolder::Inbox);
    // The second argument is the error number that restrict will raise for this folder.
    ns->faults().setUnfilterable(*inbox, runtime::err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { inbox->items()->restrict("[UnRead] = True"); }), runtime::err::ObjectNotSet);
    // Only restrict is affected; counting the folder's items still works.
    EXPECT_EQ(inbox->items()->count(), 0u);
    // Another folder can still be filtered; 0 means no error.
    EXPECT_EQ(errorOf([&] { folder(DefaultFolder::SentItems)->items()->restrict("[UnRead] = True"); }), 0);
    // clear drops every fault, including this folder's.
    ns->faults().clear();
    EXPECT_EQ(errorOf([&] { inbox->items()->restrict("[UnRead] = True"); }), 0);
}

}  // namespace
}  // namespace outlook::testing
