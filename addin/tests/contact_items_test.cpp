// Contact items as a person enters them: the contact form with its account picker, its checks and
// rows, the Contacts folder's view and arrivals, and the clean-up back to plain items.
#include "addin/tests/item_fixture.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/ui/text_box.h"

#include "controls/namectl/qm_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace addin::testing {
namespace {

class ContactItems : public ::testing::Test, public ItemFixture {};

// The contact name is built from the first, middle and last names in that order. Empty parts are
// skipped, the rest are joined by single blanks, and every bar is removed. For example, only a
// last name gives just that name, and a bar typed inside any part disappears from the row.
// Apostrophes are kept.
TEST_F(ContactItems, TheContactNameIsTheNamesTypedJoinedByOneBlankWithoutBars) {
    struct Case {
        std::string first, middle, last, name;
    };
    for (const Case& c : {Case{"", "", "Smith", "Smith"}, Case{"Ann", "", "Smith", "Ann Smith"},
                          Case{"Ann", "B.", "Smith", "Ann B. Smith"}, Case{"A|nn", "", "O'Ne|il", "Ann O'Neil"}}) {
        auto window = newContactWindow();
        session().type(window, "FirstName", c.first);
        session().type(window, "MiddleName", c.middle);
        session().type(window, "LastName", c.last);
        // The item is taken before Save and Close because the window is gone afterwards.
        const auto item = window->currentItem();
        session().press(window, "Save and Close");
        // The contact code is given at save, and the QMCONTACT row is found by it. The row's
        // EntryId must equal the item's, which ties the row to the Outlook item. AccountId stays
        // empty because no account was picked.
        const std::string id = code(*item, "Contact Code");
        EXPECT_FALSE(id.empty()) << c.name;
        // A saved contact also carries the "Activities on Contact" action.
        EXPECT_TRUE(item->actions()->find("Activities on Contact"));
        EXPECT_EQ(rows("select Contact, AccountId, EntryId from QMCONTACT where ContactId = '" + id + "'"),
                  (Rows{{c.name, "", item->entryId()}}));
    }
}

TEST_F(ContactItems, TheFormShowsTheAccountPickerInTheCompanyBoxsPlaceAndGivesThePageBackAtClose) {
    auto window = newContactWindow();
    // The form puts the picker control QMName1 on the General page, hides the Company box and
    // renames its label "Account". The picker's tab index is one past Company's, so tabbing
    // reaches it where Company would have been.
    auto controls = window->modifiedFormPages()->item("General")->controls();
    EXPECT_FALSE(controls->item("Company")->visible());
    EXPECT_EQ(runtime::toText(controls->item("CompanyLabel")->getProperty("Caption")), "Account");
    ASSERT_TRUE(controls->find("QMName1"));
    EXPECT_EQ(controls->item("QMName1")->tabIndex(), controls->item("Company")->tabIndex() + 1);
    // Only one inspector is open, so showing the form opens no second window.
    EXPECT_EQ(session().application()->inspectors()->count(), 1u);

    // Closing without saving puts the page back: Company is visible again, its label reads
    // "Company :" and the picker is removed.
    window->close(outlook::CloseMode::Discard);
    EXPECT_TRUE(controls->item("Company")->visible());
    EXPECT_EQ(runtime::toText(controls->item("CompanyLabel")->getProperty("Caption")), "Company :");
    EXPECT_FALSE(controls->find("QMName1"));
}

TEST_F(ContactItems, TheAccountPickedIsTheContactsAndAnotherPickedLaterReplacesIt) {
    // The third argument of enterContact is text typed into the picker. A leading part of an
    // account's name is enough for the picker to resolve that account.
    const auto oneil = enterAccount("O'Neil Ltd");
    const auto kestrel = enterAccount("Kestrel Mills");
    const auto contact = enterContact("Ann", "Lee", "O'Neil");
    const std::string id = code(*contact, "Contact Code");
    EXPECT_EQ(contact->text("CompanyName"), "O'Neil Ltd");
    EXPECT_EQ(code(*contact, "Account Code"), code(*oneil, "Account Code"));
    // There is one row, and the picked account fills both its AccountId and its Account column.
    EXPECT_EQ(rows("select AccountId, Account from QMCONTACT"), (Rows{{code(*oneil, "Account Code"), "O'Neil Ltd"}}));

    auto window = openItem(contact);
    // Picking again with a prefix of the second account replaces the first. The item's
    // CompanyName, its Account Name and Account Code properties and the same row (same ContactId,
    // no new row) all follow the new account.
    pickAccount(window, "Kes");
    EXPECT_TRUE(session().save(window));
    session().close(window);
    EXPECT_EQ(contact->text("CompanyName"), "Kestrel Mills");
    EXPECT_EQ(code(*contact, "Account Name"), "Kestrel Mills");
    EXPECT_EQ(code(*contact, "Account Code"), code(*kestrel, "Account Code"));
    EXPECT_EQ(rows("select ContactId, Contact, AccountId, Account from QMCONTACT"),
              (Rows{{id, "Ann Lee", code(*kestrel, "Account Code"), "Kestrel Mills"}}));
}

TEST_F(ContactItems, APickerThatHoldsNoWholeAccountIsRefusedAtSaveAndClose) {
    // An account exists, so each case below is refused for the picker's state and not for a
    // missing account.
    enterAccount("O'Neil Ltd");
    using Picker = std::function<void(namectl::QMName&)>;
    // Each case leaves the picker half filled: a name set with no code, a code set with no name,
    // or text typed whose lost-focus lookup never ran.
    const std::vector<std::pair<std::string, Picker>> cases{
        {"a name without its code", [](namectl::QMName& picker) { picker.setQMName("O'Neil Ltd"); }},
        {"a code without its name", [](namectl::QMName& picker) { picker.QMId = std::string("1002"); }},
        {"text typed and the box not left", [](namectl::QMName& picker) { picker.nameBox().setText("O'Ne"); }},
    };
    for (const auto& [what, fill] : cases) {
        auto window = newContactWindow();
        session().type(window, "LastName", "Lee");
        auto control = window->modifiedFormPages()->item("General")->controls()->item("QMName1");
        // The control's object is cast to the picker type so each case can set its fields
        // directly.
        fill(dynamic_cast<namectl::QMName&>(*control->object()));
        // The message is queued before the press so the box can be answered when it appears.
        expectMessage("Please select a valid Account.");
        session().press(window, "Save and Close");
        // A refused save keeps the window open. It is then discarded so the next case starts from
        // a new form.
        EXPECT_TRUE(window->isOpen()) << what;
        window->close(outlook::CloseMode::Discard);
    }
    // None of the refused cases wrote a row.
    EXPECT_TRUE(rows("select * from QMCONTACT").empty());
}

TEST_F(ContactItems, ClearingAllThreeNamesIsRefusedAndTheNamesStayEmptyInTheForm) {
    const auto contact = enterContact("Ann", "Lee");
    auto window = openItem(contact);
    // The middle name was never set, so clearing the first and last names leaves all three empty.
    session().type(window, "FirstName", "");
    session().type(window, "LastName", "");
    expectMessage(ContactNameMandatory);
    // save returns false and the window stays open. The item still holds the emptied names from
    // the form, while the stored row keeps the name saved before.
    EXPECT_FALSE(session().save(window));
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(contact->text("FullName"), "");
    EXPECT_EQ(contact->text("LastName"), "");
    EXPECT_EQ(rows("select Contact from QMCONTACT"), (Rows{{"Ann Lee"}}));
    window->close(outlook::CloseMode::Discard);
}

TEST_F(ContactItems, ARenameIsCarriedIntoTheHistory) {
    const auto contact = enterContact("Ann", "Lee");
    const std::string id = code(*contact, "Contact Code");
    // The history and activity rows hold the contact's name as text next to its ID. After the
    // rename, both rows carry the new name, apostrophe included.
    database().Execute("insert into QMAUDIT (ContactID, Contact, Type) values ('" + id + "', 'Ann Lee', 'MAIL')");
    database().Execute("insert into QMACTIVITY (Contactid, Contact) values ('" + id + "', 'Ann Lee')");
    auto window = openItem(contact);
    session().type(window, "LastName", "O'Neil");
    EXPECT_TRUE(session().saveAndClose(window));
    EXPECT_EQ(rows("select Contact from QMAUDIT"), (Rows{{"Ann O'Neil"}}));
    EXPECT_EQ(rows("select Contact from QMACTIVITY"), (Rows{{"Ann O'Neil"}}));
}

TEST_F(ContactItems, EditingTheCompanyInTheFolderViewIsUndoneAtOnce) {
    enterAccount("O'Neil Ltd");
    const auto contact = enterContact("Ann", "Lee", "O'Neil Ltd");
    session().switchFolder(contacts());
    session().select({contact});
    // A CompanyName change made while the contact is selected in the folder view is reverted at
    // once. Other fields edited the same way are saved, and a bar typed into JobTitle is dropped
    // before it reaches the row.
    contact->set("CompanyName", "Somebody Else");
    EXPECT_EQ(contact->text("CompanyName"), "O'Neil Ltd");
    contact->set("JobTitle", "Buyer|");
    contact->save();
    EXPECT_EQ(rows("select Account, JobTitle from QMCONTACT"), (Rows{{"O'Neil Ltd", "Buyer"}}));
}

TEST_F(ContactItems, WhileAControlCreatesAContactTheFolderViewWritesNothing) {
    const auto contact = enterContact("Ann", "Lee");
    session().switchFolder(contacts());
    session().select({contact});
    // While D:\CallContact.txt exists, saving from the folder view leaves QMCONTACT unchanged, so
    // JobTitle stays empty.
    write("D:\\CallContact.txt", "");
    contact->set("JobTitle", "Buyer");
    contact->save();
    EXPECT_EQ(rows("select JobTitle from QMCONTACT"), (Rows{{""}}));
}

TEST_F(ContactItems, AContactDroppedIntoContactsFromElsewhereBecomesANewContactWithoutAccount) {
    // A second contacts folder under the same parent as Contacts; it is the source of the drop.
    auto elsewhere = contacts()->parent()->folders()->add("Old Contacts", outlook::DefaultFolder::Contacts);
    auto dropped = elsewhere->items()->add();
    dropped->set("FirstName", "Jonas");
    dropped->set("LastName", "Brandt");
    dropped->set("Email1Address", "jonas@kestrelmills.example");
    dropped->set("CompanyName", "Kestrel Mills");
    dropped->save();
    session().switchFolder(elsewhere);
    // After the drop, Contacts holds one item with a new contact code and no account code. Its row
    // has the joined name and the e-mail, but AccountId and Account stay empty even though the
    // item carried a CompanyName.
    session().drop(dropped, contacts());

    ASSERT_EQ(contacts()->items()->count(), 1u);
    const auto contact = contacts()->items()->item(1);
    const std::string id = code(*contact, "Contact Code");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(code(*contact, "Account Code"), "");
    EXPECT_EQ(rows("select ContactId, Contact, [E-mail], AccountId, Account from QMCONTACT"),
              (Rows{{id, "Jonas Brandt", "jonas@kestrelmills.example", "", ""}}));
}

TEST_F(ContactItems, OutlooksNewContactIsReplacedByTheContactFormCarryingItsNames) {
    auto outlooksOwn = session().application()->createItem(outlook::ItemType::Contact);
    outlooksOwn->set("FirstName", "Mira");
    outlooksOwn->set("LastName", "Oduya");
    outlooksOwn->set("Email1Address", "mira@harbourlight.example");
    // open returns false, so Outlook's plain window is not shown. Instead, exactly one inspector
    // exists, holding the add-in's form with the picker, and the names and e-mail are copied into
    // it.
    EXPECT_FALSE(session().open(outlooksOwn)) << "Outlook's own window is refused";
    const auto& windows = session().application()->inspectors()->list();
    ASSERT_EQ(windows.size(), 1u);
    const auto form = windows[0]->currentItem();
    EXPECT_EQ(form->text("FullName"), "Mira Oduya");
    EXPECT_EQ(form->text("Email1Address"), "mira@harbourlight.example");
    EXPECT_TRUE(windows[0]->modifiedFormPages()->item("General")->controls()->find("QMName1"));
    windows[0]->close(outlook::CloseMode::Discard);
}

TEST_F(ContactItems, AContactMadeByAControlIsNotReplacedAndStartsWithTheLastAccountSaved) {
    const auto account = enterAccount("Kestrel Mills");
    // The marker file is written before the form is opened.
    write("D:\\CallContact.txt", "");
    // The contact form, as the contacts grid opens it.
    auto window = session().open(session().application()->createItemFromTemplate("D:\\Templates\\ORVKCONT.OFT"));
    ASSERT_TRUE(window);
    // Opening the form removes the marker, and no replacement window appears alongside it.
    EXPECT_FALSE(exists("D:\\CallContact.txt"));
    EXPECT_EQ(session().application()->inspectors()->count(), 1u);
    session().type(window, "LastName", "Holm");
    const auto item = window->currentItem();
    // Nothing was picked, yet the saved row carries the account entered last, with its code.
    session().press(window, "Save and Close");
    EXPECT_EQ(rows("select Contact, AccountId, Account from QMCONTACT"),
              (Rows{{"Holm", code(*account, "Account Code"), "Kestrel Mills"}}));
}

TEST_F(ContactItems, AnImportedContactOpensWithTheContactFormsPickerAndGetsItsCodeAtItsFirstSave) {
    const auto account = enterAccount("Kestrel Mills");
    // The item is added and saved straight into Contacts without the form, so it has no contact
    // code yet.
    auto imported = contacts()->items()->add();
    imported->set("FullName", "Jonas Brandt");
    imported->save();
    // Opened from the folder, it shows the form with the picker. Its first save through the form
    // gives it a code, and the row's Contact comes from the FullName set here.
    auto window = openItem(imported);
    pickAccount(window, "Kestrel Mills");
    EXPECT_TRUE(session().saveAndClose(window));
    const std::string id = code(*imported, "Contact Code");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(rows("select ContactId, Contact, AccountId from QMCONTACT"),
              (Rows{{id, "Jonas Brandt", code(*account, "Account Code")}}));
}

TEST_F(ContactItems, TheContactWindowsOwnAccountButtonOpensTheAccountForm) {
    auto window = newContactWindow();
    // The contact window's own "Account" button opens a second inspector on a new item in the
    // accounts folder. Saving that item writes a QMACCOUNT row.
    session().press(window, "Account");
    auto account = session().application()->activeInspector();
    ASSERT_NE(account, window);
    EXPECT_EQ(account->currentItem()->parent()->name(), "Quillmark Accounts");
    session().type(account, "FileAs", "Kestrel Mills");
    EXPECT_TRUE(session().saveAndClose(account));
    window->close(outlook::CloseMode::Discard);
    // Closing the contact window also removes its command bar.
    EXPECT_FALSE(window->commandBars()->findByCaption("Account")) << "the window's own bar goes with it";
    EXPECT_EQ(rows("select Account from QMACCOUNT"), (Rows{{"Kestrel Mills"}}));
}

TEST_F(ContactItems, TheCleanUpTurnsTheSystemsContactsBackIntoPlainOnes) {
    enterAccount("Kestrel Mills");
    const auto contact = enterContact("Jonas", "Brandt", "Kestrel");
    // A contact with no codes, saved directly, shows that the clean-up leaves plain items alone.
    contacts()->items()->add()->save();  // a plain contact stays as it is
    const auto calendar = session().store()->getDefaultFolder(outlook::DefaultFolder::Calendar);
    auto activity = calendar->items()->add();
    activity->set("Subject", "Visit");
    activity->set("Location", "Cork");
    // The appointment carries an Activity Code property, as the add-in's activities do.
    activity->userProperties()->add("Activity Code")->setValue("4711");
    activity->save();
    // The clean-up strips the codes: the appointment stays with its subject and location but
    // without Activity Code, and no contact keeps a Contact Code.
    main().Change_Appointment_Contact_Items();

    ASSERT_EQ(calendar->items()->count(), 1u);
    const auto plain = calendar->items()->item(1);
    EXPECT_FALSE(plain->userProperties()->find("Activity Code"));
    EXPECT_EQ(plain->text("Subject") + " in " + plain->text("Location"), "Visit in Cork");

    std::vector<std::string> companies;
    contacts()->items()->forEach([&](const outlook::ItemPtr& item) {
        EXPECT_FALSE(item->userProperties()->find("Contact Code"));
        companies.push_back(item->text("FullName") + "/" + item->text("CompanyName"));
    });
    std::sort(companies.begin(), companies.end());
    // The plain contact gives "/" because its name and company are both empty. The entered contact
    // keeps its account's name as its company, and its empty middle name leaves a double blank in
    // the full name.
    EXPECT_EQ(companies, (std::vector<std::string>{"/", "Jonas  Brandt/Kestrel Mills"}))
        << "the full name is the three names joined by blanks, an empty middle name too";
    // The clean-up reports its end to the trace with "Processed Contact Items.".
    const auto trace = this->trace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Processed Contact Items."), trace.end());
}

}  // namespace
}  // namespace addin::testing
