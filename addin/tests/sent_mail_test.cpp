// Mail the person sends, recorded against accounts and contacts as it goes.
#include "addin/recipient_text.h"
#include "addin/tests/mail_fixture.h"

#include "platform/outlook/address_lists.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/error.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using addin::testing::MailFixture;
using addin::testing::MailRow;
using Lines = std::vector<std::string>;

// The prefix of a directory-form address. A mailbox name is appended to it, as in the
// Exchange-recipient test below, which adds "ANN".
constexpr const char* Exchange = "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=";

// One row of the recipientText table. The name is used as the generated test name, so it must be a
// valid identifier and unique among the cases.
struct RecipientCase {
    const char* name;
    const char* address;
    const char* personName;
    const char* entryText;
    const char* text;
};

class RecipientTexts : public ::testing::TestWithParam<RecipientCase> {};

// recipientText takes the address, the person's name and the entry text, in that order, which
// differs from the field order of RecipientCase.
TEST_P(RecipientTexts, AreTheAddressOrTheDisplayForm) {
    const auto& c = GetParam();
    EXPECT_EQ(addin::recipientText(c.address, c.personName, c.entryText), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecipientTexts,
    ::testing::Values(RecipientCase{"InternetAddress", " ann@example.com ", "Ann Lee", "Ann Lee", "ann@example.com"},
                      RecipientCase{"ExchangeUser", "/O=ORG/CN=ann", "Ann Lee", "Ann Lee", "Ann Lee (E-mail)"},
                      RecipientCase{"ExchangeUserAlreadyInDisplayForm", "/O=ORG/CN=ann", "Ann Lee (e-mail)", "",
                                    "Ann Lee (e-mail)"},
                      RecipientCase{"ExchangeUserBetweenApostrophes", "/O=ORG/CN=ann", "'Ann Lee'", "", "Ann Lee (E-mail)"},
                      RecipientCase{"ApostropheInsideTheNameStays", "/O=ORG/CN=bob", "Bob O'Neil", "", "Bob O'Neil (E-mail)"},
                      RecipientCase{"DoubleQuotesAroundTheName", "/O=ORG/CN=ann", "\"Ann\"", "", "Ann (E-mail)"},
                      RecipientCase{"OnlyAnEntryWithAnAddress", "", "", "ann@example.com", "ann@example.com"},
                      RecipientCase{"OnlyAnEntryWithAName", "", "", "Ann Lee", "Ann Lee (E-mail)"},
                      RecipientCase{"AnEntryNamingEMailGivesNothing", "", "", "Ann Lee E-Mail", ""},
                      RecipientCase{"NothingUsable", "fax:123", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Drives a mail session through the fixture, then reads back the audit rows, attachment rows and
// mail log the add-in wrote while sending.
class SentMailTest : public ::testing::Test {
protected:
    // A new mail to the addresses, in the Drafts folder, not yet sent.
    outlook::ItemPtr draft(const std::vector<outlook::AddressData>& to, const std::string& subject) {
        // The item is created but never saved, so the send path sees an unsaved draft unless a
        // test calls save() itself.
        auto mail = fixture.session().store()->createItem(outlook::ItemType::Mail);
        for (const auto& recipient : to) mail->recipients()->add(recipient, outlook::RecipientType::To);
        mail->set("Subject", subject);
        return mail;
    }
    // Address data in the order display name, address, type, with the address doubling as the
    // display name.
    static outlook::AddressData smtp(const std::string& address) { return {address, address, "SMTP"}; }

    // Exact whole-line match against the mail log, so the expected text must match spelling and
    // trailing blanks character for character.
    bool logHolds(const std::string& line) const {
        const Lines log = fixture.mailLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    MailFixture fixture;
};

TEST_F(SentMailTest, AMailToAnAccountAndAnUnknownAddressLeavesTwoRowsAndItsAttachments) {
    fixture.addAccount("1001", "Acme", {"sales@acme.com"});
    auto mail = draft({smtp("sales@acme.com"), smtp("nobody@else.org")}, "Offer");
    mail->attachments()->addContent("Offer.doc", {'d', 'o', 'c'});
    ASSERT_TRUE(fixture.session().send(mail));

    // The unknown address comes first and the account second; both rows share one nonzero mail id
    // and carry call type "O" and the subject as summary.
    const auto rows = fixture.mailRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].contact, "nobody@else.org");
    EXPECT_EQ(rows[1].accountId, "1001");
    EXPECT_EQ(rows[1].account, "Acme");
    for (const MailRow& row : rows) {
        EXPECT_EQ(row.callOrType, "O");
        EXPECT_EQ(row.summary, "Offer");
        EXPECT_EQ(row.mailId, rows[0].mailId);
        EXPECT_NE(row.mailId, 0);
    }
    // The sent copy is the first item in Sent Items, since the fixture's store starts with that
    // folder empty here.
    const auto sent = fixture.session().store()->getDefaultFolder(outlook::DefaultFolder::SentItems)->items()->item(1);
    EXPECT_EQ(MailFixture::userProperty(*sent, "ORVAKPROCESSED"), "0");
    // The second user property must equal the audit rows' mail id, tying the sent item to its
    // rows.
    EXPECT_EQ(MailFixture::userProperty(*sent, "ZIVAZIZAVIZ"), std::to_string(rows[0].mailId));
    // Each pair holds the old and the new attachment name; they are equal because no file of that
    // name was already in the folder.
    EXPECT_EQ(fixture.attachmentRows(), (std::vector<std::pair<std::string, std::string>>{{"Offer.doc", "Offer.doc"}}));
    EXPECT_EQ(fixture.read("D:\\Documents\\Offer.doc"), "doc");
    EXPECT_TRUE(logHolds("Recipients Linked with the database : sales@acme.com;"));
    EXPECT_TRUE(logHolds("Recipients not Linked with the database : nobody@else.org;"));
    EXPECT_TRUE(logHolds("Attachment Saved : sOldName : Offer.doc : sNewName : Offer.doc"));
}

TEST_F(SentMailTest, AnAttachmentThatCannotBeStoredIsToldAndTheMailStillGoes) {
    // A plain file is put where the attachment folder should be, so creating a file inside it
    // fails with "Not a directory".
    fixture.write("D:\\Documents", "not a folder");
    auto mail = draft({smtp("nobody@else.org")}, "Offer");
    mail->attachments()->addContent("Offer.doc", {'d', 'o', 'c'});
    const std::string told = "1 attachment could not be stored: Cannot create D:\\Documents\\Offer.doc: Not a directory.";
    // One attachment failure produces a single OK box. The send still succeeds and still writes
    // the mail row, but no attachment row.
    fixture.user().expectBox({told, ui::vbOK, "Quillmark", ui::vbOKOnly});
    ASSERT_TRUE(fixture.session().send(mail));
    EXPECT_EQ(fixture.mailRows().size(), 1u);
    EXPECT_TRUE(fixture.attachmentRows().empty());
    EXPECT_TRUE(logHolds(told));
}

// Nine contacts, all under account 1001, so the last row shows a contact row carrying its
// contact's account id and name as well.
TEST_F(SentMailTest, NineContactsAreAllFoundAndAContactRowCarriesItsAccount) {
    fixture.addAccount("1001", "Acme", {"sales@acme.com"});
    std::vector<outlook::AddressData> to;
    for (int i = 1; i <= 9; ++i) {
        const std::string address = "c" + std::to_string(i) + "@acme.com";
        fixture.addContact(std::to_string(2000 + i), "Contact " + std::to_string(i), "1001", "Acme", {address});
        to.push_back(smtp(address));
    }
    ASSERT_TRUE(fixture.session().send(draft(to, "Meeting")));
    const auto rows = fixture.mailRows();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[8].contactId, "2009");
    EXPECT_EQ(rows[8].contact, "Contact 9");
    EXPECT_EQ(rows[8].accountId, "1001");
    EXPECT_EQ(rows[8].account, "Acme");
}

TEST_F(SentMailTest, ADistributionListSendsToItsMembers) {
    fixture.addContact("2001", "Ann Lee", "1001", "Acme", {"ann@acme.com"});
    // A distribution list named "Team" in the first address list; adding the recipient by that
    // name expands it to its two members.
    fixture.session().store()->addressLists()->item(1)->add({"Team", "", ""},
                                                            {{"Ann Lee", "ann@acme.com", "SMTP"},
                                                             {"Joe", "joe@else.org", "SMTP"}});
    auto mail = fixture.session().store()->createItem(outlook::ItemType::Mail);
    mail->recipients()->add("Team");
    mail->set("Subject", "News");
    ASSERT_TRUE(fixture.session().send(mail));
    const auto rows = fixture.mailRows();
    ASSERT_EQ(rows.size(), 2u);
    // Joe is unknown and is recorded by address. Ann is matched to contact 2001 by her SMTP
    // address.
    EXPECT_EQ(rows[0].contact, "joe@else.org");
    EXPECT_EQ(rows[1].contactId, "2001");
}

TEST_F(SentMailTest, AnExchangeRecipientIsMatchedByItsDisplayForm) {
    // The contact's address is stored in display form, so matching works only if the
    // directory-form recipient is turned into "Ann Lee (E-mail)".
    fixture.addContact("2001", "Ann Lee", "1001", "Acme", {"Ann Lee (E-mail)"});
    ASSERT_TRUE(fixture.session().send(draft({{"Ann Lee", std::string(Exchange) + "ANN", "EX"}}, "Hello")));
    const auto rows = fixture.mailRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].contactId, "2001");
}

TEST_F(SentMailTest, TheSubjectGoesOutAsItWasWritten) {
    // Apostrophe, double quotes and a pipe together check that neither the outgoing subject nor
    // the summary column is escaped or cut.
    ASSERT_TRUE(fixture.session().send(draft({smtp("joe@else.org")}, "Joe's \"big\" offer|draft")));
    const auto sent = fixture.session().store()->getDefaultFolder(outlook::DefaultFolder::SentItems)->items()->item(1);
    EXPECT_EQ(sent->text("Subject"), "Joe's \"big\" offer|draft");
    ASSERT_EQ(fixture.mailRows().size(), 1u);
    EXPECT_EQ(fixture.mailRows()[0].summary, "Joe's \"big\" offer|draft");
}

TEST_F(SentMailTest, NamesAndAddressesWithApostrophesReachTheDatabaseIntact) {
    fixture.addAccount("1001", "O'Brien & Sons", {"o'brien@sons.ie"});
    // The stored address is lower case and the recipient mixed case, so the match must ignore
    // case; both addresses also carry apostrophes.
    ASSERT_TRUE(fixture.session().send(draft({smtp("O'Brien@Sons.ie"), smtp("d'arcy@else.org")}, "Hi")));
    const auto rows = fixture.mailRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].contact, "d'arcy@else.org");
    EXPECT_EQ(rows[1].account, "O'Brien & Sons");
}

TEST_F(SentMailTest, AMailAlreadyRecordedUnderItsEntryIdIsSkippedButSent) {
    auto mail = draft({smtp("joe@else.org")}, "Again");
    // Saving gives the draft an entry id, which is then planted in the audit table as an already
    // recorded MAIL row.
    mail->save();
    fixture.database().Execute("Insert into QmAudit (EntryId, Type, MailID) values ('" + mail->entryId() +
                               "', 'MAIL', 5)");
    ASSERT_TRUE(fixture.session().send(mail));
    // The count stays at the one row inserted by hand, and the log names the skipped subject.
    EXPECT_EQ(fixture.mailRows().size(), 1u);
    EXPECT_TRUE(logHolds("Skipped as Entry id for the mail item found in the database : SubjectAgain"));
}

TEST_F(SentMailTest, RecipientsWithoutUsableAddressesLeaveNoRows) {
    // No name, a fax address and no type: nothing usable remains after trimming. Two separate skip
    // lines are logged, the second with a trailing blank.
    ASSERT_TRUE(fixture.session().send(draft({{"", "fax:123", ""}}, "Fax")));
    EXPECT_TRUE(fixture.mailRows().empty());
    EXPECT_TRUE(logHolds("Skipped while sending : As trimmed recipient addresss/names were found to be empty : Subject : Fax"));
    EXPECT_TRUE(logHolds("Skipped while sending: as Recipients adressess are found to be empty : Subject : Fax "));
}

TEST_F(SentMailTest, WithoutTheCounterRowTheMailGoesUnrecorded) {
    // Removing the CODE counter row leaves no way to generate a mail id. The mail is still sent
    // but gets no rows, and an error line is logged.
    fixture.database().Execute("Delete * from QMCONTROL where TYPE = 'CODE'");
    auto mail = draft({smtp("joe@else.org")}, "No code");
    ASSERT_TRUE(fixture.session().send(mail));
    EXPECT_TRUE(fixture.mailRows().empty());
    EXPECT_TRUE(logHolds("Error : Failed to genarate SGCODE"));
}

TEST_F(SentMailTest, AMeetingRequestIsNotTracked) {
    // An item of the meeting-request class made in Drafts. The send result is not checked, only
    // that no rows were written and the skip was logged.
    auto request = fixture.session()
                       .store()
                       ->getDefaultFolder(outlook::DefaultFolder::Drafts)
                       ->items()
                       ->add(std::string("IPM.Schedule.Meeting.Request"));
    request->recipients()->add(smtp("joe@else.org"), outlook::RecipientType::To);
    fixture.session().send(request);
    EXPECT_TRUE(fixture.mailRows().empty());
    EXPECT_TRUE(logHolds("Procedure : outlApp_Events_ItemSend : Skipped as Item being sent is not of mail item type "));
}

TEST_F(SentMailTest, AnUnexpectedErrorKeepsTheMailFromGoing) {
    auto mail = draft({smtp("joe@else.org")}, "Joe's offer");
    // Something else watching the item fails when the add-in marks it.
    auto watcher = mail->CustomPropertyChange.connect([](const std::string&) { runtime::raise(5, "Refused"); });
    // The send is expected to return false: an unexpected error cancels the send rather than
    // letting the mail go unrecorded.
    EXPECT_FALSE(fixture.session().send(mail));
    EXPECT_TRUE(fixture.mailRows().empty());
    EXPECT_TRUE(logHolds("Error : Procedure : Err_outlApp_Events_ItemSend : 5 : Refused"));
    // The error handler closes the log with a line of 83 asterisks.
    EXPECT_EQ(fixture.mailLog().back(), std::string(83, '*'));
}

}  // namespace
