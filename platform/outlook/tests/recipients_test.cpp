/*
 * Tests the recipients of mail items: who a reply is addressed to, how distribution lists from the
 * global address list and the contacts folder resolve and expand, and how the To and CC texts stay
 * in step with the recipients collection. Each test works on the StoreTest fixture's namespace and
 * resolves names through ns->addressLists(). The received helper makes the sender of a saved Inbox
 * mail whatever a case needs.
 */
#include "platform/outlook/address_lists.h"
#include "platform/outlook/tests/store_fixture.h"

#include <gtest/gtest.h>

namespace outlook::testing {
namespace {

class RecipientsTest : public StoreTest {
protected:
    // The sender fields go through setStored, not set. The type defaults to SMTP and the message
    // class to IPM.Note, so a case overrides only what it tests.
    ItemPtr received(std::string_view sender, std::string_view address, std::string_view type = "SMTP",
                     std::string_view messageClass = "IPM.Note") {
        ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add(std::string(messageClass));
        mail->set("Subject", "Offer");
        mail->setStored("SenderName", sender);
        mail->setStored("SenderEmailAddress", address);
        mail->setStored("SenderEmailType", type);
        mail->save();
        return mail;
    }
};

TEST_F(RecipientsTest, AReplyGoesToTheSender) {
    struct Case {
        const char* name;
        const char* address;
        const char* type;
        const char* messageClass;
        const char* expectedName;
        const char* expectedAddress;
    } cases[] = {
        {"Ann Lee", "ann@example.com", "SMTP", "IPM.Note", "Ann Lee", "ann@example.com"},
        {"Bob Exchange", "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=bob", "EX", "IPM.Note", "Bob Exchange",
         "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=bob"},
        {"", "carol@example.com", "SMTP", "IPM.Note", "carol@example.com", "carol@example.com"},
        {"System Administrator", "", "", "REPORT.IPM.Note.NDR", "Microsoft Outlook", ""},
    };
    // The cases are an SMTP sender, an Exchange sender of type EX whose address is copied as it
    // is, a sender with no name whose address stands in for the name, and a non-delivery report
    // whose reply goes to "Microsoft Outlook" with an empty address.
    for (const auto& c : cases) {
        ItemPtr reply = received(c.name, c.address, c.type, c.messageClass)->reply();
        EXPECT_EQ(reply->text("Subject"), "RE: Offer");
        ASSERT_EQ(reply->recipients()->count(), 1u) << c.messageClass;
        RecipientPtr first = reply->recipients()->item(1);
        EXPECT_EQ(first->name(), c.expectedName);
        EXPECT_EQ(first->address(), c.expectedAddress);
        EXPECT_EQ(first->addressEntry()->name(), c.expectedName);
        EXPECT_EQ(reply->text("To"), c.expectedName);
        // The reply is a new item that has not been saved, so it has no entry identifier yet.
        EXPECT_EQ(reply->entryId(), "");
    }
}

TEST_F(RecipientsTest, ADistributionListOfTheGlobalListExpandsToItsMembers) {
    // Adds a "Sales Team" list entry with two members to the first address list. Both members are
    // given an empty type.
    ns->addressLists()->item(1)->add({"Sales Team", "", ""}, {{"Ann Lee", "ann@example.com", ""},
                                                              {"Bob", "/O=ORG/CN=RECIPIENTS/CN=bob", ""}});
    ItemPtr mail = ns->createItem(ItemType::Mail);
    RecipientPtr team = mail->recipients()->add("Sales Team");
    RecipientPtr nobody = mail->recipients()->add("Nobody Known");
    // resolveAll returns false because "Nobody Known" matches no entry. It still resolves "Sales
    // Team", so one failure does not stop the other recipients.
    EXPECT_FALSE(mail->recipients()->resolveAll());
    EXPECT_TRUE(team->resolved());
    EXPECT_EQ(team->displayType(), DisplayType::DistributionList);
    EXPECT_FALSE(nobody->resolved());

    // findEntry matches "SALES TEAM" to the entry named "Sales Team" without regard to case.
    auto entry = ns->addressLists()->findEntry("SALES TEAM");
    ASSERT_TRUE(entry);
    auto members = entry->members();
    ASSERT_EQ(members->count(), 2u);
    // Bob was added with no type, yet with his slash-form address he reads back as EX.
    EXPECT_EQ(members->item(2)->type(), "EX");
    // The recipient's address entry and the entry found by name list the same members in the same
    // order.
    EXPECT_EQ(team->addressEntry()->members()->item(1)->address(), "ann@example.com");
}

TEST_F(RecipientsTest, TheContactsListHoldsTheAddressesAndListsOfTheContactsFolder) {
    ItemPtr ann = folder(DefaultFolder::Contacts)->items()->add();
    ann->set("FullName", "Ann Lee");
    ann->set("Email1Address", "ann@example.com");
    ann->set("Email2Address", "ann@home.example");
    ann->save();
    ItemPtr list = ns->createItem(ItemType::DistributionList);
    list->set("DLName", "Friends");
    list->addMember({"Ann Lee", "ann@home.example", ""});
    list->save();

    auto entries = ns->addressLists()->item("Contacts")->addressEntries();
    // Three entries: one for each of Ann's two e-mail addresses, in order Email1 then Email2, then
    // one for the Friends list.
    ASSERT_EQ(entries->count(), 3u);
    EXPECT_EQ(entries->item(2)->address(), "ann@home.example");
    EXPECT_EQ(entries->item(3)->displayType(), DisplayType::DistributionList);

    ItemPtr mail = ns->createItem(ItemType::Mail);
    RecipientPtr friends = mail->recipients()->add("friends");
    // "friends" resolves to the list whose DLName is "Friends", so the match ignores case.
    EXPECT_TRUE(friends->resolve());
    // The list member keeps the home address it was given in addMember, not the contact's first
    // address.
    EXPECT_EQ(friends->addressEntry()->members()->item(1)->address(), "ann@home.example");
    RecipientPtr person = mail->recipients()->add("Ann Lee");
    EXPECT_TRUE(person->resolve());
    // The name "Ann Lee" resolves to her Email1Address.
    EXPECT_EQ(person->address(), "ann@example.com");
}

TEST_F(RecipientsTest, ToAndCcAreTheNamesOfTheirRecipients) {
    ItemPtr mail = ns->createItem(ItemType::Mail);
    // Setting To splits the text at semicolons into recipients and reads the "Name <address>"
    // form. text("To") then gives the display names only, and setting CC adds a third recipient of
    // type CC.
    mail->set("To", "Ann Lee <ann@example.com>; bob@example.com");
    mail->set("CC", "Carol");
    EXPECT_EQ(mail->text("To"), "Ann Lee; bob@example.com");
    EXPECT_EQ(mail->recipients()->count(), 3u);
    EXPECT_EQ(mail->recipients()->item(3)->type(), RecipientType::CC);
    mail->save();
    // A mail from createItem is saved to Drafts. The restriction finds it with "carol", so [CC]
    // compares without regard to case.
    EXPECT_EQ(ns->getDefaultFolder(DefaultFolder::Drafts)->items()->restrict("[CC] = 'carol'")->count(), 1u);
}

}  // namespace
}  // namespace outlook::testing
