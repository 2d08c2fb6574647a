/*
 * Round-trips items through the JSON form: an item built in the store is exported with itemToJson,
 * written to a file by the fixture's import helper, read back with importItems into a folder, and
 * compared with the original field by field. A second test feeds a document that holds both a
 * global address list and items. It checks which items are imported, which are reported as skipped
 * and at what position, and that the address list entries come back through addressListToJson. The
 * last two tests check that a malformed file and an overly nested file both raise RuntimeError,
 * and that the nested one leaves the inbox empty.
 */
#include "platform/outlook/address_lists.h"
#include "platform/outlook/import/item_json.h"
#include "platform/outlook/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace outlook::testing {
namespace {

using nlohmann::json;

class ItemJsonTest : public StoreTest {
protected:
    // Writes the document, indented by two spaces, to items.json under the installation root,
    // replacing any earlier file, and imports it into the given default folder (Inbox unless
    // named). The temporary ofstream is destroyed, and so flushed and closed, at the end of its
    // full expression, before importItems reads the file.
    ImportReport import(const json& document, DefaultFolder into = DefaultFolder::Inbox) {
        const auto file = installation.root() / "items.json";
        std::ofstream(file) << document.dump(2);
        return importItems(file, folder(into), *ns);
    }
};

TEST_F(ItemJsonTest, AnExportedItemImportsWithEveryProperty) {
    // Builds a mail carrying each kind of content the export must carry: plain and stored
    // properties, a plain recipient and a distribution-list recipient, text, number and date user
    // properties, and a binary attachment.
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    mail->set("Subject", "Quarterly figures");
    mail->set("Body", "See attached");
    mail->set("UnRead", true);
    // setStored is used for the sender and receipt fields because set() refuses SenderName on a
    // mail, as the item tests show.
    mail->setStored("SenderName", "Ann Lee");
    mail->setStored("SenderEmailAddress", "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ann");
    mail->setStored("SenderEmailType", "EX");
    mail->setStored("ReceivedTime", runtime::makeDateTime(2001, 12, 24, 18, 5, 7));
    mail->setStored("Sent", true);
    mail->recipients()->add("Bob <bob@example.com>");
    auto team = mail->recipients()->add("Sales Team", RecipientType::CC);
    // restore turns the CC recipient into a resolved distribution list with one SMTP member, so
    // the member's address can be checked after import.
    team->restore(DisplayType::DistributionList, true, {{"Carol", "carol@example.com", "SMTP"}});
    mail->userProperties()->add("ZIVAZIZAVIZ")->setValue("1234");
    mail->userProperties()->add("Amount", UserPropertyType::Number)->setValue(12.5);
    mail->userProperties()->add("When", UserPropertyType::DateTime)->setValue(runtime::makeDateTime(2002, 1, 2));
    // Four bytes of content, which is where the Size of 4 below comes from.
    mail->attachments()->addContent("figures.xls", {0, 1, 2, 255});
    mail->save();

    // Both exports use the same options, so the two documents can be compared whole once the
    // per-item fields are removed.
    const json exported = itemToJson(*mail, {.attachmentContent = true});
    EXPECT_EQ(exported["Subject"], "Quarterly figures");
    EXPECT_EQ(exported["UnRead"], true);
    EXPECT_EQ(exported["SenderEmailType"], "EX");
    // The date-time is written in ISO form without a zone: 18:05:07 on 24 December 2001 gives
    // 2001-12-24T18:05:07.
    EXPECT_EQ(exported["ReceivedTime"], "2001-12-24T18:05:07");
    EXPECT_EQ(exported["UserProperties"]["ZIVAZIZAVIZ"], "1234");
    EXPECT_EQ(exported["Attachments"][0]["FileName"], "figures.xls");
    EXPECT_EQ(exported["Attachments"][0]["Size"], 4);
    EXPECT_EQ(exported["Recipients"][0]["Address"], "bob@example.com");
    // The second recipient, added with RecipientType::CC, is exported with the numeric Type 2.
    EXPECT_EQ(exported["Recipients"][1]["Type"], 2);

    // The export is wrapped in an array of items and imported into Sent Items, so the copy is the
    // only item in that folder and cannot be mistaken for the original.
    const auto report = import(json::array({exported}), DefaultFolder::SentItems);
    ASSERT_EQ(report.imported, 1u);
    ItemPtr copy = folder(DefaultFolder::SentItems)->items()->item(1);
    json again = itemToJson(*copy, {.attachmentContent = true});
    // The import creates a new item, so its EntryID differs. EntryID and LastModificationTime are
    // the only fields removed before the two documents must match exactly.
    EXPECT_NE(again["EntryID"], exported["EntryID"]);
    // The const_cast lets one loop erase the same two fields from the const exported document as
    // well.
    for (auto* object : {&again, const_cast<json*>(&exported)}) {
        object->erase("EntryID");
        object->erase("LastModificationTime");
    }
    EXPECT_EQ(again, exported);
    // The imported distribution list still expands to its one member, so the data given to restore
    // survived the round trip.
    EXPECT_EQ(copy->recipients()->item(2)->addressEntry()->members()->item(1)->address(), "carol@example.com");
    // A reply addresses the original sender, whose EX type came through SenderEmailType.
    EXPECT_EQ(copy->reply()->recipients()->item(1)->addressEntry()->type(), "EX");
}

// A top-level object instead of an array: GlobalAddressList entries go to the namespace's address
// lists, and the Items go into the Contacts folder.
TEST_F(ItemJsonTest, ListsContactsAndTheGlobalAddressListImport) {
    const auto report = import(json{
        {"GlobalAddressList",
         json::array({{{"Name", "Sales Team"},
                       {"Members", json::array({{{"Name", "Ann"}, {"Address", "ann@example.com"}}})}},
                      {{"Name", "Bob Exchange"}, {"Address", "/O=ORG/CN=RECIPIENTS/CN=bob"}}})},
        {"Items", json::array({{{"MessageClass", "IPM.DistList"},
                                {"DLName", "Friends"},
                                {"Members", json::array({{{"Name", "Carol"}, {"Address", "carol@example.com"}}})}},
                               {{"MessageClass", "IPM.Contact.Quillmark Account"},
                                {"FileAs", "Acme"},
                                {"CompanyName", "Acme"},
                                {"Birthday", "1970-04-12T00:00:00"},
                                {"UserProperties", {{"Account Code", "12"}, {"Active", true}}}},
                               {{"Subject", "no such thing"}, {"Frobnication", 1}},
                               {{"MessageClass", "IPM.Contact"}, {"Gender", "many"}}})}},
        DefaultFolder::Contacts);
    // Of the four items, the distribution list and the custom contact import. The third carries a
    // property the import does not accept, and the fourth a Gender value it rejects. Both are
    // reported with one-based positions.
    EXPECT_EQ(report.imported, 2u);
    ASSERT_EQ(report.skipped.size(), 2u);
    EXPECT_EQ(report.skipped[0].position, "item 3");
    EXPECT_EQ(report.skipped[1].position, "item 4");

    auto contacts = folder(DefaultFolder::Contacts)->items();
    // The restriction matches on the user property Account Code, which was given as the text 12.
    ItemPtr account = contacts->restrict("[Account Code] = '12'")->item(1);
    EXPECT_EQ(account->messageClass(), "IPM.Contact.Quillmark Account");
    EXPECT_EQ(account->userProperties()->value("Active"), runtime::Variant(true));
    // The Birthday text in ISO form is read back as a date-time value, not kept as a string.
    EXPECT_EQ(account->get("Birthday"), runtime::Variant(runtime::makeDateTime(1970, 4, 12)));
    // Item 1 is the distribution list, the first item in the document, and it holds its one
    // member.
    EXPECT_EQ(contacts->item(1)->members().size(), 1u);

    // findEntry matches names without regard to case: the entry was named Sales Team.
    auto entry = ns->addressLists()->findEntry("sales team");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->members()->item(1)->address(), "ann@example.com");
    // An address of the /O=... form is typed EX, as in the contact e-mail test.
    EXPECT_EQ(ns->addressLists()->findEntry("Bob Exchange")->type(), "EX");
    // Both GlobalAddressList entries are exported back in document order, the distribution list
    // first.
    EXPECT_EQ(addressListToJson(*ns).size(), 2u);
    EXPECT_EQ(addressListToJson(*ns)[0]["Members"][0]["Address"], "ann@example.com");
}

// The file stops in the middle of an object, so parsing fails and importItems raises RuntimeError.
TEST_F(ItemJsonTest, AFileThatIsNoJsonFails) {
    const auto file = installation.root() / "broken.json";
    std::ofstream(file) << "[{\"Subject\": ";
    EXPECT_THROW(importItems(file, folder(DefaultFolder::Inbox), *ns), runtime::RuntimeError);
}

// Two depths are tried: 70000 nested arrays at the top level, and a valid first item followed by a
// user property nested 500 levels deep. Both exceed the 100-level limit named in the message, and
// the file is refused before any item goes in.
TEST_F(ItemJsonTest, AFileNestedTooDeeplyIsRefusedByNameAndNothingIsImported) {
    const auto file = installation.root() / "deep.json";
    const std::string deepValue = std::string(500, '[') + std::string(500, ']');
    for (const std::string& text : {std::string(70000, '[') + std::string(70000, ']'),
                                    "[{\"Subject\": \"fine\"}, {\"UserProperties\": {\"x\": " + deepValue + "}}]"}) {
        // Each pass overwrites deep.json; the stream closes at the end of the statement, before
        // the import reads the file.
        std::ofstream(file) << text;
        try {
            importItems(file, folder(DefaultFolder::Inbox), *ns);
            ADD_FAILURE() << "imported";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.description(), file.string() + " nests its values deeper than 100 levels.");
        }
        // Checked after each pass, so the valid first item of the second text must not have been
        // imported either.
        EXPECT_EQ(folder(DefaultFolder::Inbox)->items()->count(), 0u);
    }
}

}  // namespace
}  // namespace outlook::testing
