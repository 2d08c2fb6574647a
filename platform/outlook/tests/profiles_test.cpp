/*
 * Tests how the default profile is worked out in a temporary installation. Opening a profile
 * creates its store. A recorded default counts only while its store file exists, and a sole
 * profile is the default when none is recorded. A name that cannot name a store file is refused
 * before the record file is written.
 */
#include "platform/outlook/namespace.h"
#include "platform/outlook/profiles.h"
#include "testkit/error_of.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using outlook::defaultProfile;
using outlook::Namespace;
using outlook::profileNames;
using outlook::setDefaultProfile;

TEST(Profiles, TheRecordedDefaultHoldsWhileItsStoreExistsAndAnOnlyProfileIsTheDefault) {
    testkit::TempInstallation installation;
    EXPECT_TRUE(profileNames().empty());
    EXPECT_EQ(defaultProfile(), std::nullopt);

    Namespace::openProfile("Jane Doe");
    EXPECT_EQ(defaultProfile(), "Jane Doe") << "the only profile";
    Namespace::openProfile("Bob");
    EXPECT_EQ(profileNames(), (std::vector<std::string>{"Bob", "Jane Doe"}));
    EXPECT_EQ(defaultProfile(), std::nullopt) << "two profiles and none recorded";

    setDefaultProfile("Jane Doe");
    EXPECT_EQ(defaultProfile(), "Jane Doe");
    // Removing only the store file leaves the record in place, so Bob, the one profile left with a
    // store, becomes the default.
    std::filesystem::remove(Namespace::storeFileOf("Jane Doe"));
    EXPECT_EQ(defaultProfile(), "Bob") << "a recorded profile without its store is no default";
}

TEST(Profiles, ANameThatCannotNameAStoreIsNotRecorded) {
    testkit::TempInstallation installation;
    EXPECT_EQ(testkit::errorOf([] { setDefaultProfile("../Bob"); }), 52);
    EXPECT_FALSE(std::filesystem::exists(installation.root() / "outlook" / "DefaultProfile.txt"));
}

}  // namespace
