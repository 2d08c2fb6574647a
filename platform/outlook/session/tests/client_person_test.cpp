// What the person does in the folder view and in item windows, as the store sees it.

#include "platform/outlook/session/tests/client_fixture.h"

#include "platform/outlook/user_properties.h"
#include "platform/ui/user_failure.h"

namespace outlook::testing {
namespace {

// Tests start with the session running, and every action goes through user, as a person at the
// desktop would act.
class PersonTest : public ClientTest {
protected:
    void SetUp() override { user.startSession(); }
};

TEST_F(PersonTest, DeletesIntoDeletedItemsThenForGood) {
    ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "old");
    int arrived = 0;
    auto deletedItems = folder(DefaultFolder::DeletedItems)->items();
    auto onAdd = deletedItems->ItemAdd.connect([&](const ItemPtr&) { ++arrived; });
    // A delete from the folder view moves the item into Deleted Items, which raises ItemAdd there
    // exactly once.
    user.deleteItem(mail);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(mail->parent()->id(), folder(DefaultFolder::DeletedItems)->id());

    // The main window still shows the Inbox, so the moved item cannot be reached there. Only after
    // switching to Deleted Items does a second delete remove it for good, leaving that folder
    // empty.
    EXPECT_THROW(user.deleteItem(mail), ui::UserFailure) << "the Inbox window does not show it any more";
    ASSERT_TRUE(user.switchFolder(folder(DefaultFolder::DeletedItems)));
    user.deleteItem(mail);
    EXPECT_EQ(deletedItems->count(), 0u);
}

TEST_F(PersonTest, DeletingAnOpenItemClosesItsWindow) {
    ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "old");
    InspectorPtr window = user.open(mail);
    // The subject typed here is never saved, so after the delete the copy in Deleted Items still
    // reads old.
    user.type(window, "Subject", "unsaved");
    user.deleteItem(mail);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(folder(DefaultFolder::DeletedItems)->items()->item(1)->text("Subject"), "old");
}

TEST_F(PersonTest, DropsAnItemIntoAnotherFolder) {
    ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "keep");
    const std::string before = mail->entryId();
    FolderPtr archive = folder(DefaultFolder::Inbox)->folders()->add("Archive");
    // drop returns the item in its new folder, with a new entry id, so the checks read the
    // returned item rather than mail.
    ItemPtr moved = user.drop(mail, archive);
    EXPECT_EQ(moved->parent()->id(), archive->id());
    EXPECT_NE(moved->entryId(), before);
}

TEST_F(PersonTest, TypesIntoStandardAndUserProperties) {
    ItemPtr contact = savedItem(DefaultFolder::Contacts, "FirstName", "Ann");
    // The user property is created and saved before the window opens, so the later typing changes
    // an existing field.
    contact->userProperties()->add("Account Code")->setValue("17");
    contact->save();
    std::vector<std::string> changes;
    auto onProperty = contact->PropertyChange.connect([&](const std::string& name) { changes.push_back(name); });
    auto onCustom = contact->CustomPropertyChange.connect([&](const std::string& name) { changes.push_back(name); });
    InspectorPtr window = user.open(contact);
    user.type(window, "CompanyName", "Acme");
    // The field is typed in lower case, yet CustomPropertyChange reports the stored name, Account
    // Code. A standard field raises PropertyChange instead.
    user.type(window, "account code", "18");
    EXPECT_EQ(changes, (std::vector<std::string>{"CompanyName", "Account Code"}));
    // saveAndClose writes both changes, and a fresh read by entry id shows them.
    EXPECT_TRUE(user.saveAndClose(window));
    ItemPtr stored = store()->getItemFromId(contact->entryId());
    EXPECT_EQ(stored->text("CompanyName"), "Acme");
    EXPECT_EQ(stored->userProperties()->value("Account Code").asString(), "18");
}

}  // namespace
}  // namespace outlook::testing
