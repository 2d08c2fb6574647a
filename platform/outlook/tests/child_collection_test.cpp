/*
 * Tests the five child collections of a mail item through late-bound Count, Item and Remove calls,
 * the way macros reach them. collectionsOf gives each collection two children and records the
 * second, so tests can check identity, one-based positions, bounds errors, change marking and
 * errors once the item is gone.
 */
#include "platform/outlook/tests/store_fixture.h"

#include "platform/runtime/error.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace outlook::testing {
namespace {

using runtime::ObjectPtr;
using runtime::Variant;
using testkit::errorOf;

// An item's collections reached late bound, as macros and form pages reach them.
class ChildCollectionTest : public StoreTest {
protected:
    // One collection under test: its name for tracing, the collection object, and the child
    // expected at position 2.
    struct Collection {
        std::string name;
        ObjectPtr object;
        ObjectPtr second;  // the child at position 2
    };

    // Every collection of the mail, each given two children.
    std::vector<Collection> collectionsOf(const ItemPtr& mail) {
        // Two saved contacts, one to link now and one to link as the recorded second child.
        ItemPtr ann = contact("Ann Lee");
        ItemPtr bob = contact("Bob Ray");
        auto attachments = mail->attachments();
        // Each collection's first child is added before the list below is built, so the object
        // returned by the later add is the child at position 2.
        attachments->addContent("a.txt", {'a'});
        auto links = mail->links();
        links->add(ann);
        auto recipients = mail->recipients();
        recipients->add("ann@example.com");
        auto actions = mail->actions();
        actions->add();
        auto properties = mail->userProperties();
        properties->add("First");
        return {
            {"Attachments", attachments, attachments->addContent("b.txt", {'b'})},
            {"Links", links, links->add(bob)},
            {"Recipients", recipients, recipients->add("bob@example.com")},
            {"Actions", actions, actions->add()},
            {"UserProperties", properties, properties->add("Second")},
        };
    }

    // Saved before use, so the contact can be linked from a mail.
    ItemPtr contact(std::string_view name) {
        ItemPtr item = folder(DefaultFolder::Contacts)->items()->add();
        item->set("LastName", name);
        item->save();
        return item;
    }

    // Invokes a method by name with Variant arguments, as a late-bound caller does.
    static Variant call(const ObjectPtr& collection, std::string_view method, std::vector<Variant> args = {}) {
        return collection->invoke(method, args);
    }
};

TEST_F(ChildCollectionTest, ChildrenAreCountedAndReachedFromOneOnward) {
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    for (const auto& c : collectionsOf(mail)) {
        SCOPED_TRACE(c.name);
        // Count comes back as a 64-bit integer Variant.
        EXPECT_EQ(c.object->getProperty("Count"), Variant(std::int64_t{2}));
        // The object at position 2 must be the same object the add returned, not just an equal
        // one.
        EXPECT_EQ(call(c.object, "Item", {2}).asObject(), c.second);
        // Positions 0, 3 and -1 lie outside 1 to 2, and Remove(3) is out of range too. Item or
        // Remove with no argument is an invalid call rather than a range error.
        const std::vector<std::pair<int, std::function<void()>>> faults = {
            {runtime::err::SubscriptOutOfRange, [&] { call(c.object, "Item", {0}); }},
            {runtime::err::SubscriptOutOfRange, [&] { call(c.object, "Item", {3}); }},
            {runtime::err::SubscriptOutOfRange, [&] { call(c.object, "Item", {-1}); }},
            {runtime::err::SubscriptOutOfRange, [&] { call(c.object, "Remove", {3}); }},
            {runtime::err::InvalidCall, [&] { call(c.object, "Item"); }},
            {runtime::err::InvalidCall, [&] { call(c.object, "Remove"); }},
        };
        // errorOf gives the error number that the step raised.
        for (const auto& [number, fault] : faults) EXPECT_EQ(errorOf(fault), number);
        EXPECT_EQ(c.object->getProperty("Count"), Variant(std::int64_t{2})) << "a refused call removes nothing";
    }
}

TEST_F(ChildCollectionTest, RemovingAChildMarksTheItemChanged) {
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    const auto collections = collectionsOf(mail);
    for (const auto& c : collections) {
        SCOPED_TRACE(c.name);
        // Saved again on each pass, so saved() is true before the removal is checked.
        mail->save();
        ASSERT_TRUE(mail->saved());
        // Remove gives an empty Variant, and its only effect on the item is to mark it unsaved.
        EXPECT_TRUE(call(c.object, "Remove", {1}).isEmpty());
        EXPECT_FALSE(mail->saved());
        EXPECT_EQ(c.object->getProperty("Count"), Variant(std::int64_t{1}));
        // Removing position 1 shifts the former second child to position 1.
        EXPECT_EQ(call(c.object, "Item", {1}).asObject(), c.second);
    }
}

TEST_F(ChildCollectionTest, ACollectionOfAnItemThatIsGoneRaises3420) {
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    const auto collections = collectionsOf(mail);
    // The collections were fetched before the item was removed, so they are held after the item is
    // gone.
    mail->remove();
    for (const auto& c : collections) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { call(c.object, "Item", {1}); }), runtime::err::ObjectInvalid);
        EXPECT_EQ(errorOf([&] { call(c.object, "Remove", {1}); }), runtime::err::ObjectInvalid);
    }
}

}  // namespace
}  // namespace outlook::testing
