/*
 * Tests the class registry, which creates objects by class identifier, and its table of running
 * objects fetched by identifier. Identifiers match without regard to case. registerClass stores a
 * factory that is called anew for each createObject. registerRunning returns a RunningRegistration
 * handle, and that handle's lifetime, a move or a revoke decides when the entry disappears. Engine
 * is the only Object type used, and nameOf reads back its name to tell objects apart.
 */
#include "platform/runtime/registry.h"

#include "platform/runtime/tests/test_locales.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace runtime;
using runtime::testing::errorOf;

class Engine : public Object {
public:
    explicit Engine(std::string name = "engine") : name_(std::move(name)) {}
    std::string typeName() const override { return "SearchEngine"; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// Assumes the object is an Engine, which holds for every object these tests create.
std::string nameOf(const ObjectPtr& object) { return std::dynamic_pointer_cast<Engine>(object)->name(); }

TEST(Registry, CreatesByClassIdentifierInAnyCase) {
    Registry r;
    int made = 0;
    // The counter shows that the factory runs once per createObject, not once per registration.
    r.registerClass("QMSearchEngine.SearchEngine", [&] {
        ++made;
        return std::make_shared<Engine>();
    });
    ObjectPtr first = r.createObject("qmsearchengine.searchengine");
    ObjectPtr second = r.createObject("QMSEARCHENGINE.SearchEngine");
    EXPECT_EQ(first->typeName(), "SearchEngine");
    EXPECT_NE(first, second);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(r.isRegistered("QmSearchEngine.SEARCHENGINE"));

    // Registering the same identifier in another case replaces the earlier factory rather than
    // adding a second entry.
    r.registerClass("qmsearchengine.searchengine", [] { return std::make_shared<Engine>("newer"); });
    EXPECT_EQ(nameOf(r.createObject("QMSearchEngine.SearchEngine")), "newer");
}

TEST(Registry, AnObjectMayCreateOthersWhileItIsMade) {
    Registry r;
    r.registerClass("QMName.NameCtl", [] { return std::make_shared<Engine>("name"); });
    // This factory calls back into the same registry, so createObject must allow a nested creation
    // while another object is still being made.
    r.registerClass("QMSearch.SearchDlg", [&r] {
        return std::make_shared<Engine>(nameOf(r.createObject("QMName.NameCtl")) + " inside");
    });
    EXPECT_EQ(nameOf(r.createObject("QMSearch.SearchDlg")), "name inside");
}

TEST(Registry, GetsTheRunningObjectWhileItIsRegisteredAndAlive) {
    Registry r;
    auto outlook = std::make_shared<Engine>("first");
    RunningRegistration first = r.registerRunning("Outlook.Application", outlook);
    EXPECT_EQ(r.getObject("OUTLOOK.APPLICATION"), outlook);
    {
        auto later = std::make_shared<Engine>("later");
        // A newer registration under the same identifier hides the earlier one while it lives;
        // once second goes out of scope, the first is visible again.
        RunningRegistration second = r.registerRunning("outlook.application", later);
        EXPECT_EQ(nameOf(r.getObject("Outlook.Application")), "later");
    }
    EXPECT_EQ(nameOf(r.getObject("Outlook.Application")), "first");

    // Moving the handle moves the registration: the moved-from handle becomes inactive, yet the
    // entry stays until the new holder revokes it.
    RunningRegistration moved = std::move(first);
    EXPECT_FALSE(first.active());
    EXPECT_EQ(r.getObject("Outlook.Application"), outlook);
    moved.revoke();
    EXPECT_EQ(errorOf([&] { r.getObject("Outlook.Application"); }), err::CannotCreateObject);

    // The registry does not keep an object alive: one that has gone is not running.
    auto shortLived = std::make_shared<Engine>();
    RunningRegistration kept = r.registerRunning("QMSync.QmSync", shortLived);
    // The registration does not own the object, so once its last owner resets it, getObject fails
    // just as it does for an unregistered name.
    shortLived.reset();
    EXPECT_EQ(errorOf([&] { r.getObject("QMSync.QmSync"); }), err::CannotCreateObject);
}

TEST(Registry, Errors) {
    Registry r;
    r.registerClass("Broken.Class", [] { return ObjectPtr{}; });
    EXPECT_EQ(errorOf([&] { r.createObject("Missing.Class"); }), err::CannotCreateObject);
    // A factory that returns no object is reported with the same error as an unknown class.
    EXPECT_EQ(errorOf([&] { r.createObject("Broken.Class"); }), err::CannotCreateObject);
    EXPECT_EQ(errorOf([&] { r.getObject("Missing.Class"); }), err::CannotCreateObject);
    EXPECT_EQ(errorOf([&] { (void)r.registerRunning("Missing.Class", nullptr); }), err::ObjectNotSet);
}

TEST(Registry, RegistrationMayOutliveTheRegistry) {
    RunningRegistration survivor;
    auto object = std::make_shared<Engine>();
    {
        Registry r;
        // The handle outlives the Registry it came from; revoking it afterwards must complete and
        // leave the handle inactive.
        survivor = r.registerRunning("A.B", object);
    }
    survivor.revoke();
    EXPECT_FALSE(survivor.active());
    // registry() hands back the same instance on every call.
    EXPECT_EQ(&registry(), &registry());
}

}  // namespace
