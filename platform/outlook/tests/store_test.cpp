/*
 * Tests the store behind a profile: the default folder tree, adding, copying, moving and deleting
 * subfolders, entry identifiers, and how items with their recipients, user properties, actions and
 * attachments come back through a second connection. It also covers upgrades of older store files,
 * conflicts between connections and change polling. Each test runs on the StoreTest fixture with
 * its own temporary installation and the profile "Test", and reopen() opens a second Namespace on
 * the same file. errorOf turns an expected RuntimeError into its number, so it can be compared
 * with runtime::err codes.
 */
#include "platform/outlook/tests/store_fixture.h"

#include "platform/outlook/detail/sqlite.h"
#include "platform/outlook/import/item_json.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

namespace outlook::testing {
namespace {

using runtime::RuntimeError;

// Returns the number of the RuntimeError that step throws, or 0 if step returns normally. An
// exception of any other type is not caught here and fails the test.
int errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(StoreTest, DefaultFoldersHaveTheirNumbersNamesAndItemTypes) {
    struct Case {
        DefaultFolder number;
        const char* name;
        ItemType type;
    } cases[] = {
        {DefaultFolder::DeletedItems, "Deleted Items", ItemType::Mail}, {DefaultFolder::Outbox, "Outbox", ItemType::Mail},
        {DefaultFolder::SentItems, "Sent Items", ItemType::Mail},       {DefaultFolder::Inbox, "Inbox", ItemType::Mail},
        {DefaultFolder::Calendar, "Calendar", ItemType::Appointment},   {DefaultFolder::Contacts, "Contacts", ItemType::Contact},
        {DefaultFolder::Journal, "Journal", ItemType::Journal},         {DefaultFolder::Notes, "Notes", ItemType::Note},
        {DefaultFolder::Tasks, "Tasks", ItemType::Task},                {DefaultFolder::Drafts, "Drafts", ItemType::Mail},
    };
    // Each of the ten default folders is a direct child of the root, which has no parent and is
    // the only top-level folder.
    for (const auto& c : cases) {
        FolderPtr f = folder(c.number);
        EXPECT_EQ(f->name(), c.name);
        EXPECT_EQ(f->defaultItemType(), c.type) << c.name;
        ASSERT_TRUE(f->parent());
        EXPECT_EQ(f->parent()->id(), ns->root()->id()) << c.name;
    }
    EXPECT_FALSE(ns->root()->parent());
    EXPECT_EQ(ns->folders()->count(), 1u);
    EXPECT_EQ(ns->root()->folders()->count(), 10u);
}

TEST_F(StoreTest, SubfoldersAreAddedFoundAndRemovedByName) {
    auto folders = ns->root()->folders();
    // A folder added with a DefaultFolder number takes that folder's item type. Projects is added
    // under Inbox with no number and gets Mail.
    FolderPtr accounts = folders->add("Quillmark Accounts", DefaultFolder::Contacts);
    EXPECT_EQ(accounts->defaultItemType(), ItemType::Contact);
    EXPECT_EQ(folders->item("QUILLMARK ACCOUNTS")->id(), accounts->id());
    EXPECT_EQ(folder(DefaultFolder::Inbox)->folders()->add("Projects")->defaultItemType(), ItemType::Mail);
    // Adding a name that differs from an existing one only in case fails as a duplicate, matching
    // the case-blind lookup just above. Default folders cannot be removed.
    EXPECT_EQ(errorOf([&] { folders->add("quillmark accounts"); }), runtime::err::OperationFailed);
    EXPECT_EQ(errorOf([&] { folder(DefaultFolder::Inbox)->remove(); }), runtime::err::OperationFailed);

    // The first remove moves the folder into Deleted Items and keeps its id. The second remove,
    // from there, deletes it for good.
    accounts->remove();
    EXPECT_FALSE(folders->find("Quillmark Accounts"));
    EXPECT_EQ(folder(DefaultFolder::DeletedItems)->folders()->item(1)->id(), accounts->id());
    accounts->remove();
    EXPECT_EQ(folder(DefaultFolder::DeletedItems)->folders()->count(), 0u);
}

TEST_F(StoreTest, ADeletedFolderNeverReplacesOneDeletedBefore) {
    auto folders = ns->root()->folders();
    FolderPtr first = folders->add("TempFolder");
    // Putting an item into the first folder tells the two deleted folders apart: the one still
    // named "TempFolder" must be the first.
    savedMail("kept", true, DefaultFolder::Inbox)->move(first);
    first->remove();
    // The second folder of the same name is renamed to "TempFolder (2)" in Deleted Items, so it
    // does not replace the first.
    folders->add("TempFolder")->remove();
    auto deleted = folder(DefaultFolder::DeletedItems)->folders();
    ASSERT_EQ(deleted->count(), 2u);
    EXPECT_EQ(deleted->find("TempFolder")->items()->count(), 1u);
    EXPECT_TRUE(deleted->find("TempFolder (2)"));
}

TEST_F(StoreTest, CopyToCopiesItemsFieldsAndSubfolders) {
    FolderPtr contacts = folder(DefaultFolder::Contacts);
    ItemPtr ann = contacts->items()->add();
    ann->set("FullName", "Ann Lee");
    ann->userProperties()->add("Contact Code")->setValue("17");
    ann->save();
    contacts->folders()->add("Old");

    FolderPtr temp = ns->root()->folders()->add("TempFolder");
    // The copy keeps the name "Contacts" and takes the items with new entry IDs, their user
    // properties (still usable in a restriction) and the subfolders. The source keeps its own
    // item.
    FolderPtr copy = contacts->copyTo(temp);
    EXPECT_EQ(copy->name(), "Contacts");
    ASSERT_EQ(copy->items()->count(), 1u);
    ItemPtr copied = copy->items()->item(1);
    EXPECT_NE(copied->entryId(), ann->entryId());
    EXPECT_EQ(copied->text("FullName"), "Ann Lee");
    EXPECT_EQ(copied->userProperties()->value("Contact Code"), runtime::Variant("17"));
    EXPECT_EQ(copy->items()->restrict("[Contact Code] = \"17\"")->count(), 1u);
    EXPECT_TRUE(copy->folders()->find("Old"));
    EXPECT_EQ(contacts->items()->count(), 1u);

    copy->moveTo(contacts);
    EXPECT_EQ(copy->parent()->id(), contacts->id());
    // Contacts now contains the copy, so moving Contacts into it would put a folder inside itself,
    // and the move fails.
    EXPECT_EQ(errorOf([&] { contacts->moveTo(copy); }), runtime::err::OperationFailed);
}

TEST_F(StoreTest, AnItemHasNoEntryIdUntilSavedAndKeepsItWhileItStays) {
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    // An item has an empty entry ID and is not saved until its first save gives it an ID. Later
    // saves keep that ID.
    EXPECT_EQ(mail->entryId(), "");
    EXPECT_FALSE(mail->saved());
    mail->set("Subject", "Hello");
    mail->save();
    const std::string id = mail->entryId();
    EXPECT_FALSE(id.empty());
    mail->set("Subject", "Hello again");
    mail->save();
    EXPECT_EQ(mail->entryId(), id);
    // Looking up the ID on the same namespace returns the very object already held, not a second
    // copy.
    EXPECT_EQ(ns->getItemFromId(id).get(), mail.get());
}

TEST_F(StoreTest, ItemsSurviveTheConnectionUnchanged) {
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    mail->set("Subject", "Offer for Müller");
    mail->set("Body", "Line one\r\nLine two");
    mail->set("UnRead", true);
    // setStored writes ReceivedTime and SenderName directly as stored values.
    mail->setStored("ReceivedTime", runtime::makeDateTime(2001, 12, 24, 18, 5));
    mail->setStored("SenderName", "Ann Lee");
    mail->recipients()->add("Bob <bob@example.com>");
    mail->recipients()->add("carol@example.com", RecipientType::CC);
    mail->userProperties()->add("ZIVAZIZAVIZ")->setValue("1234");
    auto number = mail->userProperties()->add("Amount", UserPropertyType::Number);
    number->setValue(12.5);
    auto action = mail->actions()->add();
    action->name = "Activities on Account";
    action->showOn = ActionShowOn::Menu;
    mail->attachments()->addContent("offer.doc", {'a', 'b', 'c'});
    mail->save();

    auto other = reopen();
    ItemPtr read = other->getItemFromId(mail->entryId());
    // reopen() is a separate connection, so the item it reads is a different object, and each
    // value below came from the file.
    EXPECT_NE(read.get(), mail.get());
    EXPECT_EQ(read->text("Subject"), "Offer for Müller");
    EXPECT_EQ(read->text("Body"), "Line one\r\nLine two");
    EXPECT_EQ(read->get("UnRead"), runtime::Variant(true));
    EXPECT_EQ(read->get("ReceivedTime"), runtime::Variant(runtime::makeDateTime(2001, 12, 24, 18, 5)));
    EXPECT_EQ(read->text("SenderName"), "Ann Lee");
    EXPECT_EQ(read->text("To"), "Bob");
    EXPECT_EQ(read->text("CC"), "carol@example.com");
    EXPECT_EQ(read->recipients()->item(1)->address(), "bob@example.com");
    // User property and action names are looked up without regard to case.
    EXPECT_EQ(read->userProperties()->value("zivazizaviz"), runtime::Variant("1234"));
    EXPECT_EQ(read->userProperties()->value("Amount"), runtime::Variant(12.5));
    ASSERT_TRUE(read->actions()->find("ACTIVITIES ON ACCOUNT"));
    EXPECT_EQ(read->actions()->find("activities on account")->showOn, ActionShowOn::Menu);
    ASSERT_EQ(read->attachments()->count(), 1u);
    EXPECT_EQ(read->attachments()->item(1)->content(), (std::vector<unsigned char>{'a', 'b', 'c'}));
    // CreationTime is taken from the fixture's manual clock at the save.
    EXPECT_EQ(read->get("CreationTime"), runtime::Variant(manualClock.now()));
}

// A store of the version whose property rows had no row identifiers, and a key for every text
// however long: opened, its rows move to the table of today, the long keys go, and every item
// reads back whole and is found by its texts.
TEST_F(StoreTest, AnOlderStoreIsBroughtToTheRowsOfTodayWhenOpened) {
    ItemPtr mail = savedMail("Long");
    // The 300-character body is the long text whose old-style key the upgrade must drop.
    mail->set("Body", std::string(300, 'b'));
    mail->save();
    const auto file = Namespace::storeFileOf("Test");
    {
        detail::Connection db(file);
        // Rebuilds item_props in the older layout: a WITHOUT ROWID table keyed by item, scope and
        // name_key, with key filled from text wherever it was null, so every text has a key. The
        // schema is set back to 2.
        db.execute(
            "CREATE TABLE old_props (item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE, "
            "scope INTEGER NOT NULL, name_key TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL, "
            "position INTEGER NOT NULL, text TEXT, num REAL, key TEXT, PRIMARY KEY (item_id, scope, name_key)) "
            "WITHOUT ROWID; "
            "INSERT INTO old_props SELECT item_id, scope, name_key, name, type, position, text, num, "
            "coalesce(key, text) FROM item_props; "
            "DROP TABLE item_props; ALTER TABLE old_props RENAME TO item_props; "
            "CREATE INDEX item_props_by_key ON item_props(scope, name_key, key); "
            "CREATE INDEX item_props_by_num ON item_props(scope, name_key, num); "
            "UPDATE store_info SET value = '2' WHERE key = 'schema'");
    }
    // Opening a new connection runs the upgrade on the older file.
    auto other = reopen();
    ItemPtr read = other->getItemFromId(mail->entryId());
    EXPECT_EQ(read->text("Subject"), "Long");
    EXPECT_EQ(read->text("Body"), std::string(300, 'b'));
    const auto inbox = other->getDefaultFolder(DefaultFolder::Inbox)->items();
    // A restriction on the upper-case body still finds the item, so text comparison ignores case
    // even though the long key is gone.
    EXPECT_EQ(inbox->restrict("[Body] = '" + std::string(300, 'B') + "'")->count(), 1u);
    EXPECT_EQ(inbox->restrict("[Subject] = 'LONG' and [UnRead] = True")->count(), 1u);

    detail::Connection db(file);
    // Selecting rowid works only because the upgraded table has row identifiers again. A WITHOUT
    // ROWID table has no rowid column.
    detail::Statement key = db.prepare("SELECT rowid, key FROM item_props WHERE name_key = 'body'");
    ASSERT_TRUE(key.step());
    // The long body's key is now NULL: the upgrade dropped keys for long texts.
    EXPECT_TRUE(key.isNull(1));
    detail::Statement version = db.prepare("SELECT value FROM store_info WHERE key = 'schema'");
    ASSERT_TRUE(version.step());
    // The upgrade goes all the way to schema version 4.
    EXPECT_EQ(version.text(0), "4");
}

// A store whose journal of changes kept its numbers in the engine's sequence table: opened, the
// journal keeps its rows, and the next change is numbered after the last one, so that a session
// that saw that one sees this one.
TEST_F(StoreTest, TheJournalOfAnOlderStoreKeepsItsNumbersWhenUpgraded) {
    savedMail("first");
    savedMail("second");
    const auto file = Namespace::storeFileOf("Test");
    // Opens its own connection each time and returns the highest change number and the number of
    // rows in the journal.
    const auto lastChange = [&file] {
        detail::Connection db(file);
        detail::Statement last = db.prepare("SELECT max(seq), count(*) FROM changes");
        last.step();
        return std::pair{last.integer(0), last.integer(1)};
    };
    const auto [lastBefore, rowsBefore] = lastChange();
    {
        detail::Connection db(file);
        // Recreates the changes table with AUTOINCREMENT and copies the rows back, as a schema-3
        // store had it, so SQLite tracks the last number in its sequence table. The schema is set
        // back to 3.
        db.execute(
            "ALTER TABLE changes RENAME TO new_changes; "
            "CREATE TABLE changes (seq INTEGER PRIMARY KEY AUTOINCREMENT, origin TEXT NOT NULL, "
            "folder_id INTEGER NOT NULL, item_id INTEGER NOT NULL, kind INTEGER NOT NULL); "
            "INSERT INTO changes SELECT * FROM new_changes; DROP TABLE new_changes; "
            "UPDATE store_info SET value = '3' WHERE key = 'schema'");
    }
    auto other = reopen();
    // After the upgrade the journal keeps every row and its highest number.
    EXPECT_EQ(lastChange(), std::pair(lastBefore, rowsBefore));
    ItemPtr third = other->getDefaultFolder(DefaultFolder::Inbox)->items()->add();
    third->set("Subject", "third");
    third->save();
    // The next change is numbered above the old highest, so a session that had seen up to
    // lastBefore still sees this one.
    EXPECT_GT(lastChange().first, lastBefore);

    detail::Connection db(file);
    detail::Statement journal = db.prepare("SELECT sql FROM sqlite_master WHERE name = 'changes'");
    ASSERT_TRUE(journal.step());
    // The upgraded journal table is no longer declared with AUTOINCREMENT.
    EXPECT_EQ(journal.text(0).find("AUTOINCREMENT"), std::string::npos) << journal.text(0);
}

// Rows of a new item are written several at a time: an item of many more properties than one
// write takes reads back whole, its user properties in their order.
TEST_F(StoreTest, ANewItemOfManyPropertiesReadsBackWholeInOrder) {
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    mail->set("Subject", "many");
    // Counting down from 70, even n adds a text property "Field n" and odd n adds a numeric
    // "Number n" of n + 0.5. The first one added is "Field 70" and the last is "Number 1" with
    // 1.5.
    for (int n = 70; n > 0; --n) {
        if (n % 2 == 0) {
            mail->userProperties()->add("Field " + std::to_string(n))->setValue("value " + std::to_string(n));
        } else {
            mail->userProperties()->add("Number " + std::to_string(n), UserPropertyType::Number)->setValue(n + 0.5);
        }
    }
    mail->save();
    const ItemPtr read = reopen()->getItemFromId(mail->entryId());
    // Compares whole items as JSON, attachment content included, so any lost or reordered row
    // shows up.
    EXPECT_EQ(itemToJson(*read, {.attachmentContent = true}), itemToJson(*mail, {.attachmentContent = true}));
    ASSERT_EQ(read->userProperties()->count(), 70u);
    EXPECT_EQ(read->userProperties()->item(1)->name(), "Field 70");
    EXPECT_EQ(read->userProperties()->item(70)->value(), runtime::Variant(1.5));
}

// A save writes only what changed since the item was read or saved; whatever changed, the item
// reads back whole from a new connection.
TEST_F(StoreTest, EachSaveOfSomeChangesReadsBackWholeFromANewConnection) {
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    mail->set("Subject", "first");
    mail->set("UnRead", true);
    mail->recipients()->add("Bob <bob@example.com>");
    mail->userProperties()->add("Code")->setValue("1");
    mail->userProperties()->add("Amount", UserPropertyType::Number)->setValue(2.5);
    mail->attachments()->addContent("a.doc", {'a'});
    mail->attachments()->addContent("b.doc", {'b'});
    mail->save();

    // Each change is applied to the item left by the one before, so the changes add up from case
    // to case.
    const std::vector<std::pair<const char*, std::function<void(Item&)>>> changes{
        {"nothing", [](Item&) {}},
        {"a standard property", [](Item& item) { item.set("Subject", "second"); }},
        {"a flag", [](Item& item) { item.set("UnRead", false); }},
        {"a user property's value", [](Item& item) { item.userProperties()->find("Amount")->setValue(7.0); }},
        {"a user property removed before another",
         [](Item& item) {
             // Removes "Code", the first user property, before a new one is added, so the saved
             // order must change as well as the values.
             item.userProperties()->remove(1);
             item.userProperties()->add("Later")->setValue("x");
         }},
        {"a recipient added", [](Item& item) { item.recipients()->add("carol@example.com", RecipientType::CC); }},
        {"a recipient removed", [](Item& item) { item.recipients()->remove(1); }},
        {"an attachment renamed", [](Item& item) { item.attachments()->item(2)->setDisplayName("renamed"); }},
        {"an attachment removed and one added",
         [](Item& item) {
             item.attachments()->remove(1);
             item.attachments()->addContent("c.doc", {'c'});
         }},
    };
    // Each round saves the change, checks it on a new connection, then saves an edit from that
    // connection and checks that too.
    for (const auto& [what, change] : changes) {
        change(*mail);
        mail->save();
        const auto other = reopen();
        const ItemPtr read = other->getItemFromId(mail->entryId());
        EXPECT_EQ(itemToJson(*read, {.attachmentContent = true}), itemToJson(*mail, {.attachmentContent = true}))
            << what;
        // Read back and saved again, from what that connection read.
        read->set("Body", what);
        read->save();
        EXPECT_EQ(itemToJson(*reopen()->getItemFromId(mail->entryId()), {.attachmentContent = true}),
                  itemToJson(*read, {.attachmentContent = true}))
            << what;
        // Reads the item again on this connection, so the next change starts from the other
        // connection's last save. A stale copy would fail with ItemInConflict, as shown further
        // down.
        mail = ns->getItemFromId(mail->entryId());
    }
}

TEST_F(StoreTest, MovingGivesANewEntryIdAndRaisesRemoveThenAdd) {
    ItemPtr mail = savedMail("to file");
    const std::string before = mail->entryId();
    FolderPtr projects = folder(DefaultFolder::Inbox)->folders()->add("Projects");
    std::vector<std::string> events;
    auto inboxItems = folder(DefaultFolder::Inbox)->items();
    auto projectItems = projects->items();
    // ItemRemove handlers take no item. ItemAdd handlers get the item that was added.
    auto removed = inboxItems->ItemRemove.connect([&] { events.push_back("remove from Inbox"); });
    auto added = projectItems->ItemAdd.connect([&](const ItemPtr& item) {
        events.push_back("add to Projects: " + item->text("Subject"));
    });

    mail->move(projects);

    // A move gives a new entry ID and raises remove from Inbox before add to Projects. The old ID
    // then finds nothing.
    EXPECT_NE(mail->entryId(), before);
    EXPECT_EQ(mail->parent()->id(), projects->id());
    EXPECT_EQ(events, (std::vector<std::string>{"remove from Inbox", "add to Projects: to file"}));
    EXPECT_EQ(errorOf([&] { ns->getItemFromId(before); }), runtime::err::OperationFailed);
    EXPECT_EQ(ns->getItemFromId(mail->entryId()).get(), mail.get());
}

TEST_F(StoreTest, DeletingMovesToDeletedItemsAndDeletingThereIsForGood) {
    ItemPtr mail = savedMail("old");
    auto deletedItems = folder(DefaultFolder::DeletedItems)->items();
    int added = 0, removed = 0;
    auto onAdd = deletedItems->ItemAdd.connect([&](const ItemPtr&) { ++added; });
    auto onRemove = deletedItems->ItemRemove.connect([&] { ++removed; });

    // The first remove moves the item into Deleted Items and raises ItemAdd there.
    mail->remove();
    EXPECT_EQ(mail->parent()->id(), folder(DefaultFolder::DeletedItems)->id());
    EXPECT_EQ(deletedItems->count(), 1u);
    EXPECT_EQ(added, 1);

    const std::string id = mail->entryId();
    // A remove from Deleted Items deletes the item for good and raises ItemRemove. After that any
    // read through the held object fails with ObjectInvalid.
    mail->remove();
    EXPECT_EQ(deletedItems->count(), 0u);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(errorOf([&] { ns->getItemFromId(id); }), runtime::err::OperationFailed);
    EXPECT_EQ(errorOf([&] { mail->text("Subject"); }), runtime::err::ObjectInvalid);
}

TEST_F(StoreTest, ASaveOverAnotherConnectionsChangeIsInConflict) {
    ItemPtr mine = savedMail("shared");
    ItemPtr theirs = reopen()->getItemFromId(mine->entryId());
    theirs->set("Subject", "changed elsewhere");
    theirs->save();

    mine->set("Subject", "changed here");
    // mine was read before the other connection saved, so its save is refused with ItemInConflict.
    EXPECT_EQ(errorOf([&] { mine->save(); }), runtime::err::ItemInConflict);
    // A clean copy of this process reads the other's change.
    EXPECT_EQ(reopen()->getItemFromId(mine->entryId())->text("Subject"), "changed elsewhere");
}

TEST_F(StoreTest, ACleanItemShowsAnotherConnectionsChange) {
    ItemPtr mine = savedMail("shared");
    ItemPtr theirs = reopen()->getItemFromId(mine->entryId());
    theirs->set("Subject", "changed elsewhere");
    theirs->save();
    // mine had no unsaved changes, so reading it by ID through ns shows the other connection's
    // subject.
    EXPECT_EQ(ns->getItemFromId(mine->entryId())->text("Subject"), "changed elsewhere");
}

// An item's recipients are read from its row only when asked for: from the row it was read from,
// and from the new one once read again, into a collection already held too.
TEST_F(StoreTest, RecipientsAreThoseOfTheRowTheItemWasReadFrom) {
    ItemPtr mail = savedMail("shared");
    mail->set("To", "Ann Lee");
    mail->save();
    const std::string id = mail->entryId();
    const auto changeElsewhere = [&](std::string_view to) {
        ItemPtr theirs = reopen()->getItemFromId(id);
        theirs->set("To", to);
        theirs->save();
    };
    auto other = reopen();
    ItemPtr unasked = other->getItemFromId(id);
    // The recipients collection is taken before the change elsewhere, so the test can show that an
    // already held collection gets updated.
    const auto held = mail->recipients();
    changeElsewhere("Bob Stone");
    // Neither copy had asked for its recipients yet, so To still comes from the row each was read
    // from.
    EXPECT_EQ(unasked->text("To"), "Ann Lee");
    EXPECT_EQ(mail->text("To"), "Ann Lee");

    // getItemFromId returns the same object and reads its row again, and the recipients collection
    // already held then shows the new recipient.
    EXPECT_EQ(ns->getItemFromId(id), mail);
    EXPECT_EQ(held->item(1)->name(), "Bob Stone");
    changeElsewhere("Carol Wu");
    EXPECT_EQ(other->getItemFromId(id)->text("To"), "Carol Wu");
    // The copy on the other connection is read again the same way, still as the same object, now
    // with "Carol Wu".
    EXPECT_EQ(other->getItemFromId(id), unasked);
}

// User properties keep the order they were added in, whatever their names.
TEST_F(StoreTest, UserPropertiesAreReadInTheOrderTheyWereAdded) {
    ItemPtr mail = savedMail("ordered");
    // These names sort in another order under any case rule, so reading them back in insertion
    // order shows that the order is stored.
    for (const char* name : {"Zeta", "alpha", "Mid", "beta"}) mail->userProperties()->add(name)->setValue(name);
    mail->save();
    const auto read = reopen()->getItemFromId(mail->entryId())->userProperties();
    std::vector<std::string> names;
    for (const auto& property : read->list()) names.push_back(property->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "alpha", "Mid", "beta"}));
}

TEST_F(StoreTest, PollChangesRaisesTheEventsOfAnotherConnection) {
    auto inbox = folder(DefaultFolder::Inbox)->items();
    std::vector<std::string> added;
    int changed = 0;
    auto onAdd = inbox->ItemAdd.connect([&](const ItemPtr& item) { added.push_back(item->text("Subject")); });
    auto onChange = inbox->ItemChange.connect([&](const ItemPtr&) { ++changed; });

    auto other = reopen();
    ItemPtr mail = other->getDefaultFolder(DefaultFolder::Inbox)->items()->add();
    mail->set("Subject", "from the importer");
    mail->save();
    // A save on another connection raises nothing here until pollChanges is called.
    EXPECT_TRUE(added.empty());

    ns->pollChanges();
    EXPECT_EQ(added, std::vector<std::string>{"from the importer"});
    // A second poll raises nothing again, so each change in the journal is delivered once.
    ns->pollChanges();
    EXPECT_EQ(added.size(), 1u);

    savedMail("mine");
    ns->pollChanges();
    // The namespace's own save raises ItemAdd at once, and the poll after it does not raise it a
    // second time.
    EXPECT_EQ(added.size(), 2u);  // raised once, by the save itself
    EXPECT_EQ(changed, 0);
}

TEST_F(StoreTest, NewItemsOfTheNamespaceGoToTheDefaultFolderOfTheirType) {
    struct Case {
        ItemType type;
        DefaultFolder home;
        ObjectClass objectClass;
        const char* messageClass;
    } cases[] = {
        {ItemType::Contact, DefaultFolder::Contacts, ObjectClass::Contact, "IPM.Contact"},
        {ItemType::Task, DefaultFolder::Tasks, ObjectClass::Task, "IPM.Task"},
        {ItemType::Appointment, DefaultFolder::Calendar, ObjectClass::Appointment, "IPM.Appointment"},
        {ItemType::Note, DefaultFolder::Notes, ObjectClass::Note, "IPM.StickyNote"},
        {ItemType::Mail, DefaultFolder::Drafts, ObjectClass::Mail, "IPM.Note"},
        {ItemType::DistributionList, DefaultFolder::Contacts, ObjectClass::DistributionList, "IPM.DistList"},
    };
    for (const auto& c : cases) {
        // createItem followed by save puts the item in its type's default folder: mail goes to
        // Drafts, and distribution lists go to Contacts.
        ItemPtr item = ns->createItem(c.type);
        item->save();
        EXPECT_EQ(item->parent()->id(), folder(c.home)->id()) << c.messageClass;
        EXPECT_EQ(item->objectClass(), c.objectClass) << c.messageClass;
        EXPECT_EQ(item->messageClass(), c.messageClass);
    }
}

TEST_F(StoreTest, AProfileNameThatIsNoPlainNameIsRefused) {
    // Names with path separators, an empty name, ".." and a drive-style name are refused with
    // BadFileNameOrNumber.
    for (const char* name : {"../evil", "a/b", "", "..", "C:x"}) {
        EXPECT_EQ(errorOf([&] { Namespace::storeFileOf(name); }), runtime::err::BadFileNameOrNumber) << name;
    }
    // A plain name maps to <installation root>/outlook/<name>.store.
    EXPECT_EQ(Namespace::storeFileOf("Outlook"), installation.root() / "outlook" / "Outlook.store");
}

}  // namespace
}  // namespace outlook::testing
