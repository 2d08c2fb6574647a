/*
 * Checks that stores written by the first store version still open, upgrade and read back
 * unchanged. Each test copies a fixture store into a temporary installation and opens it through
 * Namespace::open. contents() exports the folder tree and the global address list as JSON, and the
 * result is compared with the fixture's recorded JSON. Other tests compare the upgraded schema
 * with that of a freshly made store, open one old store from two forked processes at once, and
 * check that a store marked with a newer schema is refused and left untouched.
 */
#include "platform/outlook/address_lists.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/detail/sqlite.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/import/item_json.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/command_bar_listing.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/item_form.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/error.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace outlook::testing {
namespace {

using nlohmann::json;

// Store files written by the first version of the store, kept as they were written: one after a
// few sessions of the mail client (command bars, the Outlook Bar, an item with custom pages), one
// that only ever had mail and contacts imported, so no session table was made in it.
const std::filesystem::path fixtures = QM_STORE_FIXTURES;
// Base names of the fixtures; copyOf appends ".store" and expectedContents appends ".json".
constexpr const char* withSession = "store_v1_with_session";
constexpr const char* withoutSession = "store_v1_without_session";

// Every folder with its path and every item as exported, and the global address list.
json contents(const Namespace& ns) {
    // Folders are pushed in pre-order: each folder before any of its subfolders. itemCounts and
    // the expected lists below depend on that order.
    json folders = json::array();
    // A std::function rather than a plain lambda, so the walk can call itself for subfolders.
    std::function<void(const FolderPtr&)> walk = [&](const FolderPtr& folder) {
        json items = json::array();
        const ItemsPtr held = folder->items();
        // Positions run from 1 to count inclusive because the collections are one-based.
        for (std::size_t i = 1; i <= held->count(); ++i) items.push_back(itemToJson(*held->item(i)));
        folders.push_back({{"Path", folder->folderPath()}, {"Items", items}});
        // The recursion comes after this folder's own entry, so a parent's path always precedes
        // its children's paths.
        for (std::size_t i = 1; i <= folder->folders()->count(); ++i) walk(folder->folders()->item(i));
    };
    walk(ns.root());
    json entries = json::array();
    // The first address list is taken as the global one; the index 1 is one-based.
    const auto global = ns.addressLists()->item(std::size_t{1})->addressEntries();
    for (const auto& entry : global->list()) {
        json members = json::array();
        const auto held = entry->members();
        // Each member is exported as "Name <address>", so a changed name or a changed address both
        // show in the comparison.
        for (const auto& member : held->list()) members.push_back(member->name() + " <" + member->address() + ">");
        entries.push_back({{"Name", entry->name()}, {"Address", entry->address()}, {"Type", entry->type()},
                           {"Members", members}});
    }
    return {{"Folders", folders}, {"GlobalAddressList", entries}};
}

// Derives one (path, item count) pair per folder from contents(), so it follows the same walk
// order as the full export.
std::vector<std::pair<std::string, std::size_t>> itemCounts(const Namespace& ns) {
    std::vector<std::pair<std::string, std::size_t>> counts;
    const json all = contents(ns);
    for (const auto& folder : all["Folders"]) counts.emplace_back(folder["Path"], folder["Items"].size());
    return counts;
}

class StoreUpgradeTest : public ::testing::Test {
protected:
    // A copy of the fixture where a profile's store lives, so the original stays as written.
    std::filesystem::path copyOf(const std::string& fixture) {
        // The copy goes under the installation root's "outlook" directory and keeps the fixture's
        // file name.
        const auto file = installation.root() / "outlook" / (fixture + ".store");
        std::filesystem::create_directories(file.parent_path());
        // With default options, copy_file throws if the target already exists, so each test can
        // copy a given fixture only once.
        std::filesystem::copy_file(fixtures / (fixture + ".store"), file);
        return file;
    }

    // The JSON next to each store holds what contents() must give for it.
    static json expectedContents(const std::string& fixture) {
        std::ifstream in(fixtures / (fixture + ".json"));
        return json::parse(in);
    }

    // Gives an empty string when store_info has no 'schema' row, so a missing row differs from any
    // stored value.
    static std::string storedSchema(const std::filesystem::path& file) {
        detail::Connection db(file);
        detail::Statement select = db.prepare("SELECT value FROM store_info WHERE key = 'schema'");
        return select.step() ? select.text(0) : std::string();
    }

    // The tables and indexes of the file as SQLite records them.
    static std::set<std::tuple<std::string, std::string, std::string>> shape(const std::filesystem::path& file) {
        detail::Connection db(file);
        // coalesce is needed because SQLite stores NULL as the sql of its automatic indexes.
        // Comparing type, name and the DDL text makes a differing column, index or table show up,
        // and the set makes the row order irrelevant.
        detail::Statement select = db.prepare("SELECT type, name, coalesce(sql, '') FROM sqlite_master");
        std::set<std::tuple<std::string, std::string, std::string>> result;
        while (select.step()) result.emplace(select.text(0), select.text(1), select.text(2));
        return result;
    }

    // The temporary installation that holds every copied store for the life of one test.
    testkit::TempInstallation installation;
};

// Opening may upgrade the store; what is read must still match what the first version wrote.
TEST_F(StoreUpgradeTest, AStoreOfTheFirstVersionReadsAsItWasWritten) {
    for (const char* fixture : {withSession, withoutSession}) {
        // Labels any failure inside the loop with the fixture's name.
        SCOPED_TRACE(fixture);
        auto ns = Namespace::open(copyOf(fixture));
        EXPECT_EQ(contents(*ns), expectedContents(fixture));
    }
}

TEST_F(StoreUpgradeTest, TheFoldersItemsAndSessionOfAnOldStoreAreThereAfterItsUpgrade) {
    auto ns = Namespace::open(copyOf(withSession));

    using Counts = std::vector<std::pair<std::string, std::size_t>>;
    // Each "\\\\" in the literal is two backslashes, so every path begins with two backslashes and
    // then the store's name. The order is the walk order: the root first, then its subfolders in
    // collection order.
    EXPECT_EQ(itemCounts(*ns), (Counts{{"\\\\Personal Folders", 0},
                                       {"\\\\Personal Folders\\Deleted Items", 0},
                                       {"\\\\Personal Folders\\Outbox", 0},
                                       {"\\\\Personal Folders\\Sent Items", 1},
                                       {"\\\\Personal Folders\\Inbox", 4},
                                       {"\\\\Personal Folders\\Calendar", 0},
                                       {"\\\\Personal Folders\\Contacts", 3},
                                       {"\\\\Personal Folders\\Journal", 0},
                                       {"\\\\Personal Folders\\Notes", 0},
                                       {"\\\\Personal Folders\\Tasks", 0},
                                       {"\\\\Personal Folders\\Drafts", 0},
                                       {"\\\\Personal Folders\\Quillmark Accounts", 1}}));

    ItemPtr sent = ns->getDefaultFolder(DefaultFolder::SentItems)->items()->item(1);
    EXPECT_EQ(sent->text("Subject"), "Quote for forty lanterns");
    // User properties survive the upgrade; the value compares as a text Variant, not as a number.
    EXPECT_EQ(sent->userProperties()->find("ZIVAZIZAVIZ")->value(), runtime::Variant("1004"));
    EXPECT_EQ(sent->attachments()->item(1)->fileName(), "quote.txt");
    EXPECT_EQ(sent->recipients()->item(1)->address(), "nora.vance@harbourlight.example");
    ItemPtr first = ns->getDefaultFolder(DefaultFolder::Inbox)->items()->item(1);
    EXPECT_EQ(first->text("SenderName"), "Nora Vance");
    EXPECT_EQ(first->userProperties()->find("ORVAKPROCESSED")->value(), runtime::Variant("1"));

    // The custom folder is reached by its name in the root's folder collection.
    ItemPtr account = ns->root()->folders()->item("Quillmark Accounts")->items()->item(1);
    EXPECT_EQ(account->text("FullName"), "Harbourlight Outfitters");
    EXPECT_EQ(account->userProperties()->find("AccountCode")->value(), runtime::Variant("HARB01"));
    const FormDefinition form = formOf(*account);
    // ASSERT rather than EXPECT, so pages[0] is never read when there is no page.
    ASSERT_EQ(form.pages.size(), 1u);
    EXPECT_EQ(form.pages[0].name, "General");

    // The expected listing has one line per bar or control, indented three spaces per nesting
    // level.
    EXPECT_EQ(keptCommandBarLines(*CommandBars::openMainWindow(*ns)),
              (std::vector<std::string>{"Menu Bar (built in)",
                                        "   File:",
                                        "      2. Quillmark &Synchronise  style: automatic  temporary: no",
                                        "Quillmark (toolbar, top, temporary: no)",
                                        "   1. Account  tag: New Account  style: icon and caption  temporary: no",
                                        "   2. &Reports  pop-up  temporary: no",
                                        "      1. Opportunities  style: automatic  temporary: no",
                                        "   3. Synchronise  style: automatic  disabled  temporary: no"}));

    // Collected as "group: shortcut" in group order and then shortcut order, so a reordering fails
    // the comparison.
    std::vector<std::string> shortcuts;
    const OutlookBarPanePtr pane = OutlookBarPane::open(*ns);
    for (const auto& group : pane->groups()->list()) {
        for (const auto& shortcut : group->shortcuts()->list()) {
            shortcuts.push_back(group->name() + ": " + shortcut->name());
        }
    }
    EXPECT_EQ(shortcuts, (std::vector<std::string>{"Outlook Shortcuts: Inbox", "Outlook Shortcuts: Calendar",
                                                    "Outlook Shortcuts: Contacts", "Outlook Shortcuts: Tasks",
                                                    "Outlook Shortcuts: Notes", "Outlook Shortcuts: Deleted Items",
                                                    "Outlook Shortcuts: Journal", "Quillmark: Accounts",
                                                    "Quillmark: Quillmark Home"}));
}

TEST_F(StoreUpgradeTest, AnUpgradedStoreHasTheTablesOfANewOne) {
    // A store opened at a path where no file exists yet serves as the reference for the tables of
    // a new store.
    const auto fresh = installation.root() / "outlook" / "fresh.store";
    std::filesystem::create_directories(fresh.parent_path());
    Namespace::open(fresh);
    for (const char* fixture : {withSession, withoutSession}) {
        SCOPED_TRACE(fixture);
        const auto file = copyOf(fixture);
        // The return value is discarded; the open alone is meant to upgrade the file before its
        // shape is read.
        Namespace::open(file);
        // The set comparison demands the same tables and indexes with the same SQL text, not only
        // the same names.
        EXPECT_EQ(shape(file), shape(fresh));
        EXPECT_EQ(storedSchema(file), storedSchema(fresh));
    }
}

TEST_F(StoreUpgradeTest, TwoProcessesOpeningAnOldStoreAtOnceBothReadItAsItWasWritten) {
    const auto file = copyOf(withoutSession);
    const json expected = expectedContents(withoutSession);
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i) {
        // In the child fork() returns 0; in the parent it returns the child's pid, which is kept
        // for waitpid.
        const pid_t child = fork();
        if (child == 0) {
            // Starts false so that any exception, swallowed below, makes the child exit with 1.
            bool same = false;
            try {
                same = contents(*Namespace::open(file)) == expected;
            } catch (...) {
            }
            // _exit skips atexit handlers and static destructors. A normal return would let the
            // child carry on running the rest of the test program, including teardown of the
            // shared temporary installation.
            _exit(same ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        // Any child that did not exit normally with status 0 fails the check, including one killed
        // by a signal.
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // After both concurrent opens, the parent reads the store once more to see that neither left
    // it damaged.
    EXPECT_EQ(contents(*Namespace::open(file)), expected);
}

TEST_F(StoreUpgradeTest, AStoreOfANewerVersionIsRefusedAndLeftAsItWas) {
    const auto file = copyOf(withoutSession);
    {
        // The connection closes at the end of this block, so the file is not held open while
        // Namespace::open runs.
        detail::Connection db(file);
        db.execute("UPDATE store_info SET value = '999' WHERE key = 'schema'");
    }
    // Taken after the schema edit, so the comparison below shows whether the refused open changed
    // any table.
    const auto before = shape(file);
    try {
        Namespace::open(file);
        // Reached only when open did not throw.
        ADD_FAILURE() << "a store of a newer version was opened";
    } catch (const runtime::RuntimeError& error) {
        // The error message must name the schema value it found.
        EXPECT_NE(std::string(error.what()).find("999"), std::string::npos) << error.what();
    }
    // The refused open must neither lower nor rewrite the stored schema.
    EXPECT_EQ(storedSchema(file), "999");
    EXPECT_EQ(shape(file), before);
}

}  // namespace
}  // namespace outlook::testing
