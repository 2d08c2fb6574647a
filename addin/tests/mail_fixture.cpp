/*
 * Sets up a running session with the installation's database open for the mail tests, then reads
 * back what the add-in wrote. The constructor answers the welcome box, starts the session and
 * opens the database. The destructor closes the database and ends the session if it is still
 * running. Helpers insert account and contact rows straight into the database by SQL, and place
 * received mail in the Inbox and deliver it. They also read QmAudit rows of type MAIL and
 * QmAttachment rows back with Null turned into "" or 0, so tests compare plain values.
 */
#include "addin/tests/mail_fixture.h"

#include "db/password.h"
#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/session_user.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/ui/message_box.h"
#include "platform/win/installation.h"


namespace addin::testing {

namespace {

// Reads one field of the current record. A Null value gives "" instead of going through toText, so
// an empty column matches an empty expectation.
std::string text(dao::Recordset& rows, const char* field) {
    const runtime::Variant value = rows[field].Value();
    return value.isNull() ? "" : runtime::toText(value);
}

// Builds the three trailing e-mail values of an insert, each led by ", ". Entries past the third
// are dropped and missing ones become Null. For example, {"a@x"} gives ", " + sqlText("a@x") + ",
// Null, Null".
std::string emailValues(const std::vector<std::string>& emails) {
    std::string values;
    for (std::size_t i = 0; i < 3; ++i) values += ", " + (i < emails.size() ? db::sqlText(emails[i]) : "Null");
    return values;
}

}  // namespace

// The welcome answer is queued before startSession, because the first start asks that question and
// the expectation must already be waiting when the box appears.
MailFixture::MailFixture() {
    user().expectBox({WelcomeQuestion, ui::vbYes, "Quillmark", ui::vbYesNo});
    session_ = AddInFixture::session();
    session_->startSession();
    // DAO's OpenDatabase arguments here mean shared (not exclusive) and not read-only. The connect
    // text carries the database password, and the path is resolved through the installation
    // instead of being used as written.
    database_ = dao::OpenDatabase(win::installation().resolve("D:\\Data\\Quillmark.MDB"), false, false,
                                  db::connectText(db::databasePassword()));
}

// The database is closed before the session ends. The session is ended only while still in
// session, so a test that ended it itself is not ended twice.
MailFixture::~MailFixture() {
    if (database_) database_->Close();
    if (session_->inSession()) session_->endSession();
}

outlook::FolderPtr MailFixture::inbox() const { return session_->store()->getDefaultFolder(outlook::DefaultFolder::Inbox); }

// Every account row is inserted with IsSynchronised '1'. The three e-mail columns come from
// emailValues, so a shorter list fills the remaining columns with Null.
void MailFixture::addAccount(const std::string& id, const std::string& name, const std::vector<std::string>& emails) {
    database_->Execute("Insert into QmAccount (AccountId, Account, IsSynchronised, [E-Mail], [E-Mail2], [E-Mail3]) "
                       "values (" + db::sqlText(id) + ", " + db::sqlText(name) + ", '1'" + emailValues(emails) + ")");
}

void MailFixture::addContact(const std::string& id, const std::string& name, const std::string& accountId,
                             const std::string& accountName, const std::vector<std::string>& emails) {
    // The one name is written both as Contact and as FullName.
    database_->Execute(
        "Insert into QmContact (ContactId, Contact, FullName, AccountId, Account, IsSynchronised, [E-Mail], "
        "[E-Mail2], [E-Mail3]) values (" + db::sqlText(id) + ", " + db::sqlText(name) + ", " + db::sqlText(name) +
        ", " + db::sqlText(accountId) + ", " + db::sqlText(accountName) + ", '1'" + emailValues(emails) + ")");
}

outlook::ItemPtr MailFixture::receive(const std::string& senderName, const std::string& senderAddress,
                                      const std::string& subject) {
    // The sender fields go through setStored while Subject goes through set. The item is saved
    // before deliver, so the queued arrival refers to a stored mail.
    auto mail = inbox()->items()->add(outlook::ItemType::Mail);
    mail->setStored("SenderName", senderName);
    mail->setStored("SenderEmailAddress", senderAddress);
    mail->setStored("SenderEmailType", outlook::addressTypeOf(senderAddress));
    mail->setStored("Sent", true);
    mail->set("Subject", subject);
    mail->save();
    session_->deliver(mail);
    return mail;
}

std::vector<MailRow> MailFixture::mailRows() {
    std::vector<MailRow> rows;
    // Only rows whose Type is 'MAIL' are read. Date and CreatedOn stay Variants so each test
    // converts them as it needs.
    auto set = database_->CreateSnapshot(
        "Select EntryId, CallOrType, AccountID, Account, ContactID, Contact, Summary, MailID, [Date], CreatedOn "
        "from QmAudit where Type = 'MAIL'");
    for (; !set->Eof(); set->MoveNext()) {
        MailRow row;
        row.entryId = text(*set, "EntryId");
        row.callOrType = text(*set, "CallOrType");
        row.accountId = text(*set, "AccountID");
        row.account = text(*set, "Account");
        row.contactId = text(*set, "ContactID");
        row.contact = text(*set, "Contact");
        row.summary = text(*set, "Summary");
        const runtime::Variant mailId = (*set)["MailID"].Value();
        // A Null MailID becomes 0, which is also the field's default.
        row.mailId = mailId.isNull() ? 0 : runtime::toLong(mailId);
        row.date = (*set)["Date"].Value();
        row.createdOn = (*set)["CreatedOn"].Value();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> MailFixture::attachmentRows() {
    std::vector<std::pair<std::string, std::string>> rows;
    auto set = database_->CreateSnapshot("Select OldFileName, NewFileName from QmAttachment");
    for (; !set->Eof(); set->MoveNext()) rows.emplace_back(text(*set, "OldFileName"), text(*set, "NewFileName"));
    return rows;
}

std::string MailFixture::userProperty(const outlook::Item& item, const std::string& name) {
    auto property = item.userProperties()->find(name);
    // find gives no property when the item lacks one, and then the result is "".
    return property ? runtime::toText(property->value()) : "";
}

outlook::Faults& MailFixture::faults() { return session_->store()->faults(); }

bool MailFixture::unread(const outlook::Item& item) { return runtime::toBoolean(item.get("UnRead")); }

}  // namespace addin::testing
