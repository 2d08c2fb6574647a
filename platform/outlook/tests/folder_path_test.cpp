/*
 * Tests findFolder and findOrCreateFolder on a small tree made in SetUp: Inbox\Projects\Alpha and
 * a contacts folder at the root. Lookups accept a bare name found anywhere, a path with either
 * separator, or a path from the store's root, all case-insensitively; creation reuses existing
 * parts and gives new folders the item type of their home folder.
 */
#include "platform/outlook/folder_path.h"
#include "platform/outlook/tests/store_fixture.h"

#include <gtest/gtest.h>

namespace outlook::testing {
namespace {

class FolderPathTest : public StoreTest {
protected:
    void SetUp() override {
        projects = folder(DefaultFolder::Inbox)->folders()->add("Projects");
        projects->folders()->add("Alpha");
        // The second argument makes this a folder of contact items.
        accounts = ns->root()->folders()->add("Quillmark Accounts", DefaultFolder::Contacts);
    }
    FolderPtr projects, accounts;
};

// A bare name is found at any depth, as with "alpha" under Projects, and "/" and "\" both separate
// parts. A single leading "\" starts the path at the store's root. An empty name or a missing part
// finds nothing.
TEST_F(FolderPathTest, FoldersAreFoundByNameOrPath) {
    struct Case {
        const char* given;
        const char* path;  // nullptr: none
    } cases[] = {
        {"Inbox", "\\\\Personal Folders\\Inbox"},
        {"inbox/projects", "\\\\Personal Folders\\Inbox\\Projects"},
        {"\\Personal Folders\\Inbox\\Projects\\Alpha", "\\\\Personal Folders\\Inbox\\Projects\\Alpha"},
        {"Projects", "\\\\Personal Folders\\Inbox\\Projects"},
        {"alpha", "\\\\Personal Folders\\Inbox\\Projects\\Alpha"},
        {"QUILLMARK ACCOUNTS", "\\\\Personal Folders\\Quillmark Accounts"},
        {"Inbox/Nothing", nullptr},
        {"Nothing", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        FolderPtr found = findFolder(*ns, c.given);
        // A null expected path means no folder may be found.
        if (!c.path) {
            EXPECT_FALSE(found) << c.given;
            continue;
        }
        // ASSERT, so found is never dereferenced when it is null.
        ASSERT_TRUE(found) << c.given;
        EXPECT_EQ(found->folderPath(), c.path) << c.given;
    }
}

TEST_F(FolderPathTest, MissingFoldersAreCreatedWithTheItemsOfTheirHome) {
    // A missing bare name is created under the home folder given as the second argument, and the
    // new folder takes that folder's item type.
    FolderPtr imported = findOrCreateFolder(*ns, "Imported", DefaultFolder::Contacts);
    EXPECT_EQ(imported->folderPath(), "\\\\Personal Folders\\Contacts\\Imported");
    EXPECT_EQ(imported->defaultItemType(), ItemType::Contact);
    // Existing parts of the path are reused; only Beta and 2002 are created.
    FolderPtr deep = findOrCreateFolder(*ns, "Inbox/Projects/Beta/2002", DefaultFolder::Inbox);
    EXPECT_EQ(deep->folderPath(), "\\\\Personal Folders\\Inbox\\Projects\\Beta\\2002");
    // An existing folder is found by a name in any casing and not created again, so its id is
    // unchanged.
    EXPECT_EQ(findOrCreateFolder(*ns, "projects", DefaultFolder::Inbox)->id(), projects->id());
}

}  // namespace
}  // namespace outlook::testing
