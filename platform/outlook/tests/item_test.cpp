/*
 * Exercises one item's behaviour through the store fixture. It covers the order of PropertyChange,
 * CustomPropertyChange, Write and folder ItemAdd/ItemChange events on save, cancellation through
 * the bool flags of Write, Close and Open, and the true or false results of save, close and
 * beginOpen. Further tests cover user properties found without regard to case and their type
 * conversions, typed and read-only standard properties, derived fields (a contact's full name, an
 * appointment's end and duration, a note's subject), custom actions, links that follow a moved
 * item, and copying. Stored state is checked by reopening the store and fetching the item by entry
 * ID.
 */
#include "platform/outlook/tests/store_fixture.h"

#include "platform/runtime/error.h"

#include <gtest/gtest.h>

namespace outlook::testing {
namespace {

using runtime::Variant;

class ItemTest : public StoreTest {
protected:
    // Adds and saves a contact in the default Contacts folder with the given names, so a test
    // starts from a stored item that has an entry ID.
    ItemPtr contact(std::string_view first, std::string_view last) {
        ItemPtr item = folder(DefaultFolder::Contacts)->items()->add();
        item->set("FirstName", first);
        item->set("LastName", last);
        item->save();
        return item;
    }
};

TEST_F(ItemTest, SavingRaisesWriteThenTheFolderEvent) {
    std::vector<std::string> events;
    auto items = folder(DefaultFolder::Inbox)->items();
    auto onAdd = items->ItemAdd.connect([&](const ItemPtr&) { events.push_back("ItemAdd"); });
    auto onChange = items->ItemChange.connect([&](const ItemPtr&) { events.push_back("ItemChange"); });
    ItemPtr mail = items->add();
    auto onWrite = mail->Write.connect([&](bool&) { events.push_back("Write"); });
    auto onProperty = mail->PropertyChange.connect([&](const std::string& name) { events.push_back("Property " + name); });
    auto onCustom = mail->CustomPropertyChange.connect([&](const std::string& name) { events.push_back("Custom " + name); });

    // The first set changes the subject and raises PropertyChange with the name spelled Subject.
    mail->set("Subject", "one");
    mail->set("subject", "one");  // unchanged: no event
    // Adding a user property raises CustomPropertyChange with the name as it was added.
    mail->userProperties()->add("ORVAKPROCLater")->setValue("1");
    mail->save();
    // find matches without regard to case, and the event still carries the stored spelling
    // ORVAKPROCLater.
    mail->userProperties()->find("orvakproclater")->setValue("0");
    mail->save();

    // On each save, Write comes before the folder event. The first save of a new item raises
    // ItemAdd and the later save raises ItemChange.
    EXPECT_EQ(events, (std::vector<std::string>{"Property Subject", "Custom ORVAKPROCLater", "Write", "ItemAdd",
                                                "Custom ORVAKPROCLater", "Write", "ItemChange"}));
}

// A Write handler that sets cancel stops the save: the item stays unsaved, and a freshly reopened
// store still reads the old subject.
TEST_F(ItemTest, ACancelledWriteStoresNothing) {
    ItemPtr mail = savedMail("before");
    const std::string id = mail->entryId();
    auto refuse = mail->Write.connect([](bool& cancel) { cancel = true; });
    mail->set("Subject", "after");
    mail->save();
    EXPECT_FALSE(mail->saved());
    EXPECT_EQ(reopen()->getItemFromId(id)->text("Subject"), "before");

    ItemPtr fresh = folder(DefaultFolder::Inbox)->items()->add();
    auto refuseFresh = fresh->Write.connect([](bool& cancel) { cancel = true; });
    fresh->save();
    // A new item whose first save is cancelled gets no entry ID and is not added, so the inbox
    // holds only the mail from savedMail.
    EXPECT_EQ(fresh->entryId(), "");
    EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->count(), 1u);
}

TEST_F(ItemTest, CloseSavesOrDiscardsUnlessCancelled) {
    ItemPtr mail = savedMail("kept");
    mail->set("Subject", "dropped");
    // Discard drops the unsaved change, and the item in memory reads its stored subject again.
    mail->close(CloseMode::Discard);
    EXPECT_EQ(mail->text("Subject"), "kept");

    mail->set("Subject", "saved");
    auto refuse = mail->Close.connect([](bool& cancel) { cancel = true; });
    // A Close handler that cancels stops close with Save, so the change stays pending and the item
    // is not saved.
    mail->close(CloseMode::Save);
    EXPECT_FALSE(mail->saved());
    refuse.disconnect();
    // With the handler disconnected, the same call saves the pending subject.
    mail->close(CloseMode::Save);
    EXPECT_EQ(reopen()->getItemFromId(mail->entryId())->text("Subject"), "saved");
}

TEST_F(ItemTest, SaveOrCloseFromInsideItsOwnEventDoesNotRaiseItAgain) {
    ItemPtr mail = savedMail("first");
    int writes = 0;
    int closes = 0;
    // Handlers that save in Write and close with saving in Close, as item handlers do.
    auto onWrite = mail->Write.connect([&](bool&) {
        ++writes;
        mail->set("Body", "stamped");
        EXPECT_TRUE(mail->save());
    });
    auto onClose = mail->Close.connect([&](bool&) {
        ++closes;
        EXPECT_TRUE(mail->close(CloseMode::Save));
    });
    mail->set("Subject", "second");
    // Close raises Close, whose handler calls close again; saving raises Write, whose handler
    // changes Body and saves again. Each nested call returns true without raising its own event a
    // second time, so each counter ends at 1 and the Body set inside Write is stored with the
    // subject.
    EXPECT_TRUE(mail->close(CloseMode::Save));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(writes, 1);
    ItemPtr stored = reopen()->getItemFromId(mail->entryId());
    EXPECT_EQ(stored->text("Subject"), "second");
    EXPECT_EQ(stored->text("Body"), "stamped");

    // The next save raises Write again.
    mail->set("Subject", "third");
    EXPECT_TRUE(mail->save());
    EXPECT_EQ(writes, 2);
}

TEST_F(ItemTest, SaveAndCloseTellWhetherAHandlerCancelled) {
    ItemPtr mail = savedMail("x");
    auto refuseWrite = mail->Write.connect([](bool& cancel) { cancel = true; });
    mail->set("Subject", "y");
    // save returns false when Write is cancelled, and close with Save returns false while that
    // handler is still connected.
    EXPECT_FALSE(mail->save());
    EXPECT_FALSE(mail->close(CloseMode::Save));
    refuseWrite.disconnect();
    auto refuseClose = mail->Close.connect([](bool& cancel) { cancel = true; });
    // A cancelled Close makes close return false, even in Discard mode.
    EXPECT_FALSE(mail->close(CloseMode::Discard));
    refuseClose.disconnect();
    // With neither handler connected, the pending change is saved and close returns true.
    EXPECT_TRUE(mail->close(CloseMode::Save));
}

TEST_F(ItemTest, BeginOpenReportsACancelledOpening) {
    ItemPtr mail = savedMail("x");
    // beginOpen raises Open and returns true unless a handler sets cancel.
    EXPECT_TRUE(mail->beginOpen());
    auto refuse = mail->Open.connect([](bool& cancel) { cancel = true; });
    EXPECT_FALSE(mail->beginOpen());
}

TEST_F(ItemTest, UserPropertiesAreFoundWithoutRegardToCaseAndReadEmptyWhenNeverSet) {
    ItemPtr mail = savedMail("x");
    auto properties = mail->userProperties();
    // A property that was never added reads as an empty Variant, and find gives nothing.
    EXPECT_TRUE(properties->value("ZIVAZIZAVIZ").isEmpty());
    EXPECT_FALSE(properties->find("ZIVAZIZAVIZ"));

    auto later = properties->add("ORVAKPROCLater");
    // A Text property added without a value reads as empty text, not as an empty Variant.
    EXPECT_EQ(later->value(), Variant(""));
    // Adding a name that differs only in case returns the existing object with its first spelling
    // and its Text type; the Number type asked for is ignored and the count stays 1.
    auto again = properties->add("ORVAKProcLater", UserPropertyType::Number);
    EXPECT_EQ(again.get(), later.get());
    EXPECT_EQ(again->name(), "ORVAKPROCLater");
    EXPECT_EQ(again->type(), UserPropertyType::Text);
    EXPECT_EQ(properties->count(), 1u);

    auto yes = properties->add("Flag", UserPropertyType::YesNo);
    // A YesNo property converts the text True to a boolean.
    yes->setValue("True");
    EXPECT_EQ(yes->value(), Variant(true));
    auto when = properties->add("When", UserPropertyType::DateTime);
    // The DateTime property reads the text day first: 25/12/2002 14:30 becomes 25 December 2002 at
    // 14:30.
    when->setValue("25/12/2002 14:30");
    EXPECT_EQ(when->value(), Variant(runtime::makeDateTime(2002, 12, 25, 14, 30)));
    // Text that is not a number is refused by an Integer property with RuntimeError.
    EXPECT_THROW(properties->add("Count", UserPropertyType::Integer)->setValue("many"), runtime::RuntimeError);

    // remove takes a one-based index, and item 1 is ORVAKPROCLater. The folder still lists the
    // field with its Text type after the item no longer carries it.
    properties->remove(1);
    EXPECT_FALSE(properties->find("ORVAKProcLater"));
    EXPECT_EQ(folder(DefaultFolder::Inbox)->fieldType("orvakproclater"), UserPropertyType::Text);
}

TEST_F(ItemTest, StandardPropertiesAreTypedAndReadOnlyOnesAreRefused) {
    ItemPtr task = ns->createItem(ItemType::Task);
    // An unset task StartDate reads as 1 January 4501.
    EXPECT_EQ(task->get("StartDate"), Variant(runtime::makeDateTime(4501, 1, 1)));
    task->set("TotalWork", "90");
    // TotalWork converts the text 90 to the 64-bit integer 90; text that is not a number throws.
    EXPECT_EQ(task->get("TotalWork"), Variant(std::int64_t{90}));
    EXPECT_THROW(task->set("TotalWork", "ninety"), runtime::RuntimeError);
    // Reading a property the item's kind does not have, here SenderName on a task, throws.
    EXPECT_THROW(task->get("SenderName"), runtime::RuntimeError);

    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    // set refuses SenderName and EntryID on a mail.
    EXPECT_THROW(mail->set("SenderName", "Eve"), runtime::RuntimeError);
    EXPECT_THROW(mail->set("EntryID", "x"), runtime::RuntimeError);
    EXPECT_EQ(mail->get("Class"), Variant(43));
    // getProperty and setProperty accept names in any case.
    EXPECT_EQ(mail->getProperty("subject"), Variant(""));
    mail->setProperty("SUBJECT", "late bound");
    EXPECT_EQ(mail->text("Subject"), "late bound");
    // The message class may only change within the mail kind: IPM.Contact is refused, while a
    // subclass of IPM.Note keeps the item a Mail.
    EXPECT_THROW(mail->setMessageClass("IPM.Contact"), runtime::RuntimeError);
    mail->setMessageClass("IPM.Note.Custom");
    EXPECT_EQ(mail->kind(), ItemKind::Mail);
}

TEST_F(ItemTest, AContactsFullNameFollowsItsPartsAndTheOtherWayRound) {
    ItemPtr ann = folder(DefaultFolder::Contacts)->items()->add();
    ann->set("FirstName", "Ann");
    ann->set("LastName", "Lee");
    // FullName is the parts joined by spaces, and it is rebuilt when MiddleName is set later.
    EXPECT_EQ(ann->text("FullName"), "Ann Lee");
    ann->set("MiddleName", "B.");
    EXPECT_EQ(ann->text("FullName"), "Ann B. Lee");
    // Setting FullName splits it back: the first word becomes FirstName, the last word LastName,
    // and everything between MiddleName. Four words give Carl / Maria von / Weber.
    ann->set("FullName", "Carl Maria von Weber");
    EXPECT_EQ(ann->text("FirstName"), "Carl");
    EXPECT_EQ(ann->text("MiddleName"), "Maria von");
    EXPECT_EQ(ann->text("LastName"), "Weber");
    // An address of the /O= form sets the type to EX. The display name is the full name followed
    // by the address in parentheses.
    ann->set("Email1Address", "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=carl");
    EXPECT_EQ(ann->text("Email1AddressType"), "EX");
    EXPECT_EQ(ann->text("Email1DisplayName"), "Carl Maria von Weber (/O=ORG/OU=SITE/CN=RECIPIENTS/CN=carl)");
}

TEST_F(ItemTest, AnAppointmentsEndFollowsItsStartAndDuration) {
    ItemPtr meeting = ns->createItem(ItemType::Appointment);
    meeting->set("Duration", 90);
    // End is Start plus Duration in minutes, even though Duration was set first: 09:00 plus 90
    // gives 10:30. Setting End then recomputes Duration: 09:00 to 11:00 is 120.
    meeting->set("Start", runtime::makeDateTime(2002, 1, 7, 9, 0));
    EXPECT_EQ(meeting->get("End"), Variant(runtime::makeDateTime(2002, 1, 7, 10, 30)));
    meeting->set("End", runtime::makeDateTime(2002, 1, 7, 11, 0));
    EXPECT_EQ(meeting->get("Duration"), Variant(std::int64_t{120}));
}

TEST_F(ItemTest, ActionsAreFoundByNameAndRaiseCustomActionWithACancelFlag) {
    ItemPtr account = contact("", "Acme");
    auto action = account->actions()->add();
    action->name = "Activities on Account";
    action->showOn = ActionShowOn::Menu;
    std::string seen;
    // The handler receives the action, a response item and a cancel flag; it records the
    // response's subject and cancels.
    auto handler = account->CustomAction.connect([&](const ActionPtr& a, const ItemPtr& response, bool& cancel) {
        seen = a->name + " -> " + response->text("Subject");
        cancel = true;
    });
    // find ignores case, and execute returns false when the handler cancels. The response subject
    // is RE: with nothing after it.
    EXPECT_FALSE(account->actions()->find("ACTIVITIES ON ACCOUNT")->execute());
    EXPECT_EQ(seen, "Activities on Account -> RE: ");
    handler.disconnect();
    // With no handler connected, execute returns true.
    EXPECT_TRUE(action->execute());
    // A name that was never added is not found.
    EXPECT_FALSE(account->actions()->find("Activities on Contact"));
}

TEST_F(ItemTest, ALinkFollowsItsItemAcrossFoldersAndIsNothingOnceItIsGone) {
    ItemPtr ann = contact("Ann", "Lee");
    ItemPtr task = ns->createItem(ItemType::Task);
    // Adding the same item twice keeps one link, whose name is the contact's full name.
    task->links()->add(ann);
    task->links()->add(ann);
    task->save();
    EXPECT_EQ(task->links()->count(), 1u);
    EXPECT_EQ(task->links()->item(1)->name(), "Ann Lee");

    // The contact moves to a new root subfolder created as a Contacts folder. The link, read
    // through a reopened store, still resolves to an item with the contact's entry ID.
    ann->move(ns->root()->folders()->add("Quillmark Accounts", DefaultFolder::Contacts));
    ItemPtr read = reopen()->getItemFromId(task->entryId());
    ASSERT_TRUE(read->links()->item(1)->item());
    EXPECT_EQ(read->links()->item(1)->item()->entryId(), ann->entryId());

    // A second remove is accepted. Afterwards the link in the task read earlier resolves to
    // nothing.
    ann->remove();
    ann->remove();
    EXPECT_FALSE(read->links()->item(1)->item());
}

TEST_F(ItemTest, ACopyIsANewSavedItemWithTheSameContent) {
    ItemPtr ann = contact("Ann", "Lee");
    ann->userProperties()->add("Contact Code")->setValue("7");
    ann->attachments()->addContent("cv.pdf", {'%', 'P'});
    ann->save();
    // copy saves a new item in the same folder with another entry ID, carrying fields, user
    // properties and attachment content, so Contacts then holds two items.
    ItemPtr copy = ann->copy();
    EXPECT_NE(copy->entryId(), ann->entryId());
    EXPECT_EQ(copy->text("FullName"), "Ann Lee");
    EXPECT_EQ(copy->userProperties()->value("Contact Code"), Variant("7"));
    EXPECT_EQ(copy->attachments()->item(1)->content(), (std::vector<unsigned char>{'%', 'P'}));
    EXPECT_EQ(folder(DefaultFolder::Contacts)->items()->count(), 2u);
}

TEST_F(ItemTest, NotesCarryNoUserProperties) {
    ItemPtr note = ns->createItem(ItemType::Note);
    // A note takes its Subject from the first line of its Body, up to the CR LF.
    note->set("Body", "Call Ann\r\nabout the offer");
    EXPECT_EQ(note->text("Subject"), "Call Ann");
    // Asking a note for its user properties raises RuntimeError with NotSupported instead of
    // giving an empty collection.
    try {
        note->userProperties();
        ADD_FAILURE();
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), runtime::err::NotSupported);
    }
}

}  // namespace
}  // namespace outlook::testing
