// The contact pass: plain contacts replaced by the system's form, rows written, contacts tied to
// accounts by company name.

#include "sync/tests/sync_fixture.h"

#include "platform/outlook/actions.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"

#include <gtest/gtest.h>

namespace mailsync::testing {
namespace {

using Rows = std::vector<std::string>;

// Walks every item and keeps the last one whose FileAs matches, so a null pointer means none was
// found; a duplicate would go unnoticed.
outlook::ItemPtr onlyItem(const outlook::FolderPtr& folder, const std::string& fileAs) {
    outlook::ItemPtr found;
    folder->items()->forEach([&](const outlook::ItemPtr& item) {
        if (item->text("FileAs") == fileAs) found = item;
    });
    return found;
}

TEST(ContactPass, AnnLeeOfAcmeAndASecondContactOfAcmeShareOneNewAccount) {
    SyncFixture fixture;
    auto plain = fixture.addContact("Ann", "Lee", "Acme", "ann@acme.example");
    const std::string plainId = plain->entryId();
    // The company is spelt with other case and padding. The expectations below tie Bob to Ann's
    // account with no second account row, while his contact row stores the trimmed spelling.
    fixture.addContact("Bob", "Stone", "  acme ", "bob@acme.example");
    fixture.synchroniseFirstTime(true);

    const auto contacts = fixture.folder(outlook::DefaultFolder::Contacts);
    EXPECT_EQ(contacts->items()->count(), 2u);
    const auto ann = onlyItem(contacts, "Lee, Ann");
    ASSERT_TRUE(ann);
    EXPECT_NE(ann->entryId(), plainId) << "replaced by the system's form";
    EXPECT_TRUE(ann->actions()->find("Activities on Contact"));
    const Rows accounts = fixture.rows("select AccountID, Account, IsSynchronised from QMACCOUNT");
    ASSERT_EQ(accounts.size(), 1u);
    // Rows come back as columns joined by '|'. The pass makes the account id, so the test reads it
    // from the first column and uses it in the later checks.
    const std::string accountId = accounts[0].substr(0, accounts[0].find('|'));
    EXPECT_EQ(accounts[0], accountId + "|Acme|1");
    EXPECT_EQ(SyncFixture::userProperty(*ann, "Account Code"), accountId);
    EXPECT_EQ(SyncFixture::userProperty(*ann, "Account Name"), "Acme");
    EXPECT_FALSE(SyncFixture::userProperty(*ann, "Contact Code").empty());
    EXPECT_EQ(fixture.rows("select Contact, [E-mail], Account, AccountID, IsSynchronised, EntryID from QMCONTACT "
                           "order by Contact"),
              (Rows{"Ann Lee|ann@acme.example|Acme|" + accountId + "|1|" + ann->entryId(),
                    "Bob Stone|bob@acme.example|acme|" + accountId + "|1|" + onlyItem(contacts, "Stone, Bob")->entryId()}));
    // The log names the company in Bob's trimmed spelling, not the spelling of the account row.
    EXPECT_TRUE(fixture.logHas("New or existing contact with existing customer : acme"));

    // The new account also gets an item in the accounts folder, filed under the first spelling and
    // carrying the same account code.
    const auto accountItem = onlyItem(fixture.accountsFolder(), "Acme");
    ASSERT_TRUE(accountItem);
    EXPECT_TRUE(accountItem->actions()->find("Activities on Account"));
    EXPECT_EQ(SyncFixture::userProperty(*accountItem, "Account Code"), accountId);
}

TEST(ContactPass, AnAccountRowNoLongerSynchronisedGetsItsItemBack) {
    SyncFixture fixture;
    // An existing account row with IsSynchronised 0. The pass reuses its id 77 for Ann, sets the
    // flag to 1 and records the entry id of a newly made account item.
    fixture.addAccountRow("77", "Acme", "0");
    fixture.addContact("Ann", "Lee", "Acme", "ann@acme.example");
    fixture.synchroniseFirstTime(true);
    const auto accountItem = onlyItem(fixture.accountsFolder(), "Acme");
    ASSERT_TRUE(accountItem);
    EXPECT_EQ(fixture.rows("select AccountID, IsSynchronised, EntryID from QMACCOUNT"),
              Rows{"77|1|" + accountItem->entryId()});
    EXPECT_EQ(fixture.rows("select AccountID from QMCONTACT"), Rows{"77"});
}

// A first start after a killed run clears the accounts folder while the rows that run wrote say
// their items are there: an account row whose item is gone gets one again, one whose item is
// there keeps it.
TEST(ContactPass, AnAccountRowWhoseItemHasGoneGetsItsItemBack) {
    for (const bool itemGone : {true, false}) {
        SCOPED_TRACE(itemGone ? "item gone" : "item there");
        SyncFixture fixture;
        // An item made and saved first gives a real entry id; removing it in the gone case leaves
        // the row pointing at nothing.
        auto earlier = fixture.accountsFolder()->items()->add();
        earlier->set("FileAs", "Acme");
        earlier->save();
        const std::string earlierId = earlier->entryId();
        if (itemGone) earlier->remove();
        fixture.addAccountRow("77", "Acme", "1");
        // The row is pointed at the earlier item, as a killed run would have left it.
        fixture.database().Execute("Update QmAccount set EntryID = '" + earlierId + "' where AccountId = '77'");
        fixture.addContact("Ann", "Lee", "Acme", "ann@acme.example");
        fixture.synchroniseFirstTime(true);

        const auto accountItem = onlyItem(fixture.accountsFolder(), "Acme");
        ASSERT_TRUE(accountItem);
        // There is one item in both cases, so a row whose item is still there gets no duplicate.
        EXPECT_EQ(fixture.accountsFolder()->items()->count(), 1u);
        EXPECT_EQ(accountItem->entryId() == earlierId, !itemGone);
        EXPECT_EQ(fixture.rows("select AccountID, IsSynchronised, EntryID from QMACCOUNT"),
                  Rows{"77|1|" + accountItem->entryId()});
        EXPECT_EQ(fixture.rows("select AccountID from QMCONTACT"), Rows{"77"});
    }
}

TEST(ContactPass, WhatEachContactLeavesInItsRow) {
    struct Case {
        const char* what;
        std::string first, last, company, email, emailType;
        Rows contactRows;
        Rows accountRows;
    };
    // A nameless contact leaves no contact row, and not even an account row for Acme. An Exchange
    // entry (type EX) puts its display name in the E-mail column, and its empty company gives an
    // empty Account and no account row. The apostrophe is dropped from the company in both tables.
    const std::vector<Case> cases = {
        {"no name: not transferred", "", "", "Acme", "x@acme.example", "SMTP", {}, {}},
        {"an Exchange entry: its display name", "Ann", "Lee", "", "/O=ACME/CN=ANN", "EX", {"Ann Lee|Ann Lee|"}, {}},
        {"a company with an apostrophe", "Pat", "Neil", "O'Neil Ltd", "pat@oneil.example", "SMTP",
         {"Pat Neil|pat@oneil.example|ONeil Ltd"}, {"ONeil Ltd"}},
    };
    for (const Case& c : cases) {
        SyncFixture fixture;
        fixture.addContact(c.first, c.last, c.company, c.email, c.emailType);
        fixture.synchroniseFirstTime(true);
        EXPECT_EQ(fixture.rows("select Contact, [E-mail], Account from QMCONTACT"), c.contactRows) << c.what;
        EXPECT_EQ(fixture.rows("select Account from QMACCOUNT"), c.accountRows) << c.what;
    }
}

// The second spelling differs in case and keeps its apostrophe. It is expected to match the stored
// ONeil Ltd account, while its contact row and the log carry its own lower-case spelling without
// the apostrophe.
TEST(ContactPass, ACompanyWithAnApostropheIsFoundAgainWithoutIt) {
    SyncFixture fixture;
    fixture.addContact("Pat", "Neil", "O'Neil Ltd", "pat@oneil.example");
    fixture.addContact("Sam", "Neil", "o'neil ltd", "sam@oneil.example");
    fixture.synchroniseFirstTime(true);
    const Rows accounts = fixture.rows("select AccountID, Account from QMACCOUNT");
    ASSERT_EQ(accounts.size(), 1u);
    const std::string accountId = accounts[0].substr(0, accounts[0].find('|'));
    EXPECT_EQ(accounts[0], accountId + "|ONeil Ltd");
    EXPECT_EQ(fixture.rows("select Contact, Account, AccountID from QMCONTACT order by Contact"),
              (Rows{"Pat Neil|ONeil Ltd|" + accountId, "Sam Neil|oneil ltd|" + accountId}));
    EXPECT_TRUE(fixture.logHas("New or existing contact with existing customer : oneil ltd"));
}

TEST(ContactPass, ANamelessContactIsLeftAsItWas) {
    SyncFixture fixture;
    auto nameless = fixture.addContact("", "", "Acme", "x@acme.example");
    fixture.synchroniseFirstTime(true);
    EXPECT_TRUE(fixture.logHas("One Contact was not transferred - Name Validation failed for the entry id " +
                               nameless->entryId()));
    // item(1) still has the same entry id, so the nameless contact was neither replaced nor
    // removed.
    EXPECT_EQ(fixture.folder(outlook::DefaultFolder::Contacts)->items()->item(1)->entryId(), nameless->entryId());
}

TEST(ContactPass, AContactKnownByItsEntryIdIsUpdatedNotReplaced) {
    SyncFixture fixture;
    auto known = fixture.addContact("Ann", "Lee", "Acme", "ann@new.example");
    // This row already holds the item's entry id, with an old address and a shorter name.
    fixture.database().Execute("Insert into QmContact (ContactId, Contact, EntryId, [E-mail]) values ('5', 'Ann', '" +
                               known->entryId() + "', 'ann@old.example')");
    fixture.synchroniseFirstTime(true);
    const auto item = fixture.folder(outlook::DefaultFolder::Contacts)->items()->item(1);
    EXPECT_EQ(item->entryId(), known->entryId());
    EXPECT_TRUE(item->actions()->find("Activities on Contact"));
    // The row keeps ContactId 5 and takes the item's full name, new address and company. The item
    // keeps its entry id while gaining the system's action.
    EXPECT_EQ(fixture.rows("select ContactId, Contact, [E-mail], Account, IsSynchronised from QMCONTACT"),
              Rows{"5|Ann Lee|ann@new.example|Acme|1"});
}

TEST(ContactPass, WithoutTheAccountsFolderNothingIsWrittenAndNoMailIsTaken) {
    SyncFixture fixture;
    fixture.removeAccountsFolder();
    fixture.addContactRow("1", "Ann Lee", "ann@lee.example");
    fixture.addContact("Bob", "Stone", "", "bob@stone.example");
    fixture.receive(fixture.folder(outlook::DefaultFolder::Inbox), {"Ann Lee", "ann@lee.example"}, "Offer");
    fixture.synchroniseFirstTime(true);
    EXPECT_TRUE(fixture.logHas("Error : Procedure : Outlook_Access : Syncronisation tool : QUILLMARK ACCOUNTS folder "
                               "not found "));
    // Only the row added beforehand remains, so Bob's contact is not written.
    EXPECT_EQ(fixture.rows("select Contact from QMCONTACT"), Rows{"Ann Lee"});
    // There is no audit row, so the mail from Ann, a known contact, is not taken.
    EXPECT_TRUE(fixture.rows("select MailID from QMAUDIT").empty());
    // There is no SYNC row in QMCONTROL, so no last-run record is written either.
    EXPECT_TRUE(fixture.rows("select VALUE from QMCONTROL where TYPE = 'SYNC'").empty());
}

}  // namespace
}  // namespace mailsync::testing
