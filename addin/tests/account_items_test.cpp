// Account items as a person enters them: the account form's window, its checks, its rows, and the
// accounts folder's view and arrivals.
#include "addin/tests/item_fixture.h"

#include "platform/outlook/attachments.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"

#include <gtest/gtest.h>

namespace addin::testing {
namespace {

class AccountItems : public ::testing::Test, public ItemFixture {};

// Each case checks the name with its bars removed in the item's fields and in one QMACCOUNT row
// under the item's code.
TEST_F(AccountItems, ANewAccountIsOneItemAndOneRowUnderOneCodeWithEveryBarRemoved) {
    struct Case {
        std::string typed, stored;
    };
    // "A|B" loses its bar to give "AB"; " |O'Neil Ltd| " loses its bars and outer spaces to give
    // "O'Neil Ltd".
    for (const Case& c : {Case{"A|B", "AB"}, Case{" |O'Neil Ltd| ", "O'Neil Ltd"}}) {
        const auto item = enterAccount(c.typed);
        const std::string id = code(*item, "Account Code");
        EXPECT_EQ(item->text("FileAs"), c.stored);
        EXPECT_EQ(item->text("CompanyName"), c.stored);
        EXPECT_EQ(code(*item, "Account Name"), c.stored);
        EXPECT_EQ(item->parent()->name(), "Quillmark Accounts");
        EXPECT_TRUE(item->actions()->find("Activities on Account"));
        EXPECT_EQ(rows("select Account, EntryId, IsSynchronised from QMACCOUNT where AccountId = '" + id + "'"),
                  (Rows{{c.stored, item->entryId(), "1"}}));
    }
}

// A name of only bars and spaces is empty once cleaned. The save is refused with the message, the
// typed name is cleared and no row is written.
TEST_F(AccountItems, ANameOfNothingButBarsIsRefusedAndTheWindowStaysOpen) {
    auto window = newAccountWindow();
    session().type(window, "FileAs", " | ");
    expectMessage(AccountNameMandatory);
    session().press(window, "Save and Close");
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->currentItem()->text("FileAs"), "");
    EXPECT_TRUE(rows("select * from QMACCOUNT").empty());
    window->close(outlook::CloseMode::Discard);
}

// The duplicate check ignores case: "o'neil ltd" clashes with "O'Neil Ltd". Renaming another
// account to an existing name is refused too, while an account saved under its own unchanged name
// passes.
TEST_F(AccountItems, ADuplicateNameIsRefusedButTheUnchangedOwnNameIsAllowed) {
    const auto oneil = enterAccount("O'Neil Ltd");
    const auto other = enterAccount("Kestrel Mills");

    auto window = newAccountWindow();
    session().type(window, "FileAs", "o'neil ltd");
    expectMessage(AccountDuplicated);
    EXPECT_FALSE(session().save(window));
    window->close(outlook::CloseMode::Discard);

    window = openItem(other);
    session().type(window, "FileAs", "O'Neil Ltd");
    expectMessage(AccountDuplicated);
    EXPECT_FALSE(session().save(window));
    window->close(outlook::CloseMode::Discard);

    window = openItem(oneil);
    session().type(window, "BusinessTelephoneNumber", "555-0100");
    EXPECT_TRUE(session().saveAndClose(window));
    EXPECT_EQ(rows("select Account, BusinessTelephoneNumber from QMACCOUNT order by Account"),
              (Rows{{"Kestrel Mills", ""}, {"O'Neil Ltd", "555-0100"}}));
}

// A name whose quotes would end the literal of a statement built by joining texts.
TEST_F(AccountItems, QuotesInANameAreOnlyText) {
    enterAccount("Alpha");
    enterAccount("B' or Account <> '");
    EXPECT_EQ(rows("select Account from QMACCOUNT order by Account"), (Rows{{"Alpha"}, {"B' or Account <> '"}}));
}

TEST_F(AccountItems, ARenameIsCarriedIntoTheHistoryAndTheActivities) {
    const auto item = enterAccount("O'Neil Ltd");
    const std::string id = code(*item, "Account Code");
    // These rows are written directly, with quotes doubled inside the SQL literal; the '999' row
    // belongs to another account and must not change.
    database().Execute("insert into QMAUDIT (AccountID, Account, Type) values ('" + id + "', 'O''Neil Ltd', 'MAIL')");
    database().Execute("insert into QMACTIVITY (Accountid, Account) values ('" + id + "', 'O''Neil Ltd')");
    database().Execute("insert into QMAUDIT (AccountID, Account, Type) values ('999', 'Other', 'MAIL')");

    auto window = openItem(item);
    session().type(window, "FileAs", "O'Neil Group");
    EXPECT_TRUE(session().saveAndClose(window));

    // The rename reaches only rows carrying this account's ID in QMAUDIT, QMACTIVITY and
    // QMACCOUNT.
    EXPECT_EQ(rows("select AccountID, Account from QMAUDIT order by Account"),
              (Rows{{id, "O'Neil Group"}, {"999", "Other"}}));
    EXPECT_EQ(rows("select Account from QMACTIVITY"), (Rows{{"O'Neil Group"}}));
    EXPECT_EQ(rows("select AccountId, Account from QMACCOUNT"), (Rows{{id, "O'Neil Group"}}));
}

// Outlook's New in the accounts folder must end with just the add-in's account form open, with its
// All Fields page hidden.
TEST_F(AccountItems, OutlooksNewButtonInTheAccountsFolderGivesExactlyOneWindowTheAccountForm) {
    session().switchFolder(accounts());
    session().click("New");
    const auto& windows = session().application()->inspectors()->list();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->caption(), "Untitled - Quillmark Account");
    EXPECT_FALSE(windows[0]->isFormPageShown("All Fields"));
    const auto& entries = main().inspectors().list();
    // Two entries are tracked: the first, for Outlook's own refused item, is closed; the second,
    // for the account form, stays open.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0]->Closed()) << "Outlook's own item was refused";
    EXPECT_FALSE(entries[1]->Closed());

    session().type(windows[0], "FileAs", "Harbourlight");
    session().press(windows[0], "Save and Close");
    EXPECT_EQ(rows("select Account from QMACCOUNT"), (Rows{{"Harbourlight"}}));
    EXPECT_EQ(accounts()->items()->count(), 1u);
}

TEST_F(AccountItems, SaveAndCloseOfOneWindowLeavesAnotherAlone) {
    auto first = newAccountWindow();
    auto second = newAccountWindow();
    session().type(first, "FileAs", "First");
    session().type(second, "FileAs", "Second");
    // The two windows' copies of this control carry different tags, which is what lets Save and
    // Close act on its own window only.
    EXPECT_NE(first->commandBars()->findControl(std::nullopt, 1975)->tag(),
              second->commandBars()->findControl(std::nullopt, 1975)->tag());

    session().press(first, "Save and Close");
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(second->isOpen());
    // The second window was never saved, so its item has no entry ID and no row.
    EXPECT_TRUE(second->currentItem()->entryId().empty());
    EXPECT_EQ(rows("select Account from QMACCOUNT"), (Rows{{"First"}}));

    session().press(second, "Save and Close");
    EXPECT_EQ(rows("select Account from QMACCOUNT order by Account"), (Rows{{"First"}, {"Second"}}));
}

// A sample account made directly in the folder, with code "1" and a name that differs from its
// FileAs only in case and a trailing space, can be opened and saved but writes no QMACCOUNT row.
TEST_F(AccountItems, TheSampleAccountOpensButWritesNothing) {
    auto sample = accounts()->items()->add();
    sample->set("FileAs", "Welcome to Quillmark Accounts");
    sample->userProperties()->add("Account Code")->setValue("1");
    sample->userProperties()->add("Account Name")->setValue("welcome to QUILLMARK accounts ");
    sample->save();

    auto window = openItem(sample);
    ASSERT_TRUE(window);
    session().type(window, "BusinessTelephoneNumber", "555-0199");
    EXPECT_TRUE(session().saveAndClose(window));
    EXPECT_TRUE(rows("select * from QMACCOUNT").empty());
}

// A contact dropped into the accounts folder becomes an account named after its company, bar
// removed, keeping its e-mail and phone. The dragged copy is deleted outright, so Deleted Items
// stays empty.
TEST_F(AccountItems, AContactDroppedIntoTheAccountsFolderBecomesANewAccount) {
    auto dropped = contacts()->items()->add();
    dropped->set("CompanyName", "Harbour|light");
    dropped->set("Email1Address", "orders@harbourlight.example");
    dropped->set("BusinessTelephoneNumber", "555-0111");
    dropped->save();
    session().switchFolder(contacts());
    session().drop(dropped, accounts());

    const auto items = accounts()->items();
    ASSERT_EQ(items->count(), 1u);
    const auto account = items->item(1);
    const std::string id = code(*account, "Account Code");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(account->text("FileAs"), "Harbourlight");
    EXPECT_EQ(rows("select AccountId, Account, [E-mail], BusinessTelephoneNumber, EntryId from QMACCOUNT"),
              (Rows{{id, "Harbourlight", "orders@harbourlight.example", "555-0111", account->entryId()}}));
    EXPECT_EQ(session().store()->getDefaultFolder(outlook::DefaultFolder::DeletedItems)->items()->count(), 0u)
        << "the dragged copy itself is deleted for good";
    EXPECT_EQ(contacts()->items()->count(), 0u);
}

// A dropped contact with no company is refused with the name message and becomes no item and no
// row.
TEST_F(AccountItems, AContactWithoutACompanyDroppedIntoTheAccountsFolderIsDeleted) {
    auto dropped = contacts()->items()->add();
    dropped->set("LastName", "Lee");
    dropped->save();
    session().switchFolder(contacts());
    expectMessage(AccountNameMandatory);
    session().drop(dropped, accounts());
    EXPECT_EQ(accounts()->items()->count(), 0u);
    EXPECT_TRUE(rows("select * from QMACCOUNT").empty());
}

// The account is moved to a new contacts folder and back. It keeps its code, and its single row
// only takes the new entry ID.
TEST_F(AccountItems, AnAccountMovedOutAndBackKeepsItsCodeAndOnlyItsEntryIdChanges) {
    const auto item = enterAccount("Kestrel Mills");
    const std::string id = code(*item, "Account Code");
    auto archive = session().store()->getDefaultFolder(outlook::DefaultFolder::Contacts)->parent()->folders()->add(
        "Archive", outlook::DefaultFolder::Contacts);
    session().switchFolder(accounts());
    auto moved = session().drop(item, archive);
    session().switchFolder(archive);
    moved = session().drop(moved, accounts());

    EXPECT_EQ(code(*moved, "Account Code"), id);
    EXPECT_EQ(rows("select AccountId, Account, EntryId, IsSynchronised from QMACCOUNT"),
              (Rows{{id, "Kestrel Mills", moved->entryId(), "1"}}));
    EXPECT_EQ(accounts()->items()->count(), 1u);
}

// Both accounts attach a file named offer.doc. The second copy is stored as offer_1.doc, and the
// size 10 is the length of "Offer 2002".
TEST_F(AccountItems, AttachmentsAreStoredUnderTheirOwnNamesWithOneDocumentRowPerAccount) {
    const std::string offer = "Offer 2002";
    std::vector<outlook::ItemPtr> items;
    for (const char* name : {"Alpha", "Beta"}) {
        auto window = newAccountWindow();
        session().type(window, "FileAs", std::string(name));
        window->currentItem()->attachments()->addContent("offer.doc", {offer.begin(), offer.end()});
        items.push_back(window->currentItem());
        session().press(window, "Save and Close");
    }
    EXPECT_EQ(rows("select EntryId, OldFileName, NewFileName, FileSize from QMATTACHMENT order by NewFileName"),
              (Rows{{items[0]->entryId(), "offer.doc", "offer.doc", "10"},
                    {items[1]->entryId(), "offer.doc", "offer_1.doc", "10"}}));
    EXPECT_EQ(read("D:\\Documents\\offer_1.doc"), offer);
    EXPECT_EQ(rows("select Account, Type, Summary, Size from QMAUDIT order by Account"),
              (Rows{{"Alpha", "Document", "offer.doc", "10"}, {"Beta", "Document", "offer.doc", "10"}}));

    // The second save replaces the account's stored files instead of adding to them, so there are
    // still two file names and two QMAUDIT rows.
    auto window = openItem(items[0]);  // saved again: its files replace what was stored for it
    EXPECT_TRUE(session().saveAndClose(window));
    EXPECT_EQ(rows("select NewFileName from QMATTACHMENT order by NewFileName"), (Rows{{"offer.doc"}, {"offer_1.doc"}}));
    EXPECT_EQ(rows("select count(*) from QMAUDIT"), (Rows{{"2"}}));
}

// An activity listing that writes down what it was given.
class ListingProbe : public runtime::Object {
public:
    std::string typeName() const override { return "QMActivityList"; }
    void setProperty(std::string_view name, const runtime::Variant& value) override {
        if (!value.isObject()) given().push_back(std::string(name) + "=" + runtime::toText(value));
    }
    runtime::Variant invoke(std::string_view method, std::vector<runtime::Variant>&) override {
        given().push_back(std::string(method) + "()");
        return {};
    }
    static std::vector<std::string>& given() {
        static std::vector<std::string> calls;
        return calls;
    }
};

TEST_F(AccountItems, TheCustomActionShowsTheAccountsActivitiesAndMakesNoItem) {
    ListingProbe::given().clear();
    // Registered under the listing's class name, so the custom action creates the probe.
    runtime::registry().registerClass("QMActivityListing.QMActivityList", [] { return std::make_shared<ListingProbe>(); });
    const auto item = enterAccount("O'Neil Ltd");
    auto window = openItem(item);
    // The action returns false, so no item is made. The probe shows the account's type, name and
    // code being passed, then Display called.
    EXPECT_FALSE(item->actions()->find("Activities on Account")->execute()) << "the action is cancelled";
    EXPECT_EQ(ListingProbe::given(), (std::vector<std::string>{"QMType=0", "IsDbPassed=True", "QMName=O'Neil Ltd",
                                                               "QMAccountID=" + code(*item, "Account Code"),
                                                               "Display()"}));
    session().close(window);
}

// The closed window's entry from enterAccount stays until the next window opens and replaces it,
// so the count stays at 1.
TEST_F(AccountItems, AClosedWindowsEntryIsDeletedWhenTheNextWindowOpens) {
    enterAccount("Alpha");
    ASSERT_EQ(main().inspectors().Count(), 1u);
    EXPECT_TRUE(main().inspectors().list()[0]->Closed());
    auto window = newAccountWindow();
    ASSERT_EQ(main().inspectors().Count(), 1u);
    EXPECT_FALSE(main().inspectors().list()[0]->Closed());
    window->close(outlook::CloseMode::Discard);
}

// Edits made in the folder view are checked on save: the name and code go back to their stored
// values, while the phone is written with its bar removed, "555-0122|9" becoming "555-01229".
TEST_F(AccountItems, TheFolderViewKeepsTheNameAndCodesButWritesTheOtherFields) {
    const auto item = enterAccount("Kestrel Mills");
    const std::string id = code(*item, "Account Code");
    session().switchFolder(accounts());
    session().select({item});
    item->set("FileAs", "Renamed In The View");
    item->set("BusinessTelephoneNumber", "555-0122|9");
    item->userProperties()->find("Account Code")->setValue("42");
    item->save();

    EXPECT_EQ(code(*item, "Account Code"), id);
    EXPECT_EQ(item->text("FileAs"), "Kestrel Mills");
    EXPECT_EQ(rows("select AccountId, Account, BusinessTelephoneNumber from QMACCOUNT"),
              (Rows{{id, "Kestrel Mills", "555-01229"}}));
}

}  // namespace
}  // namespace addin::testing
