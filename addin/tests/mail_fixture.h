#pragma once
// A first start done and the session running, with accounts and contacts put straight into the
// database and the history rows of mail read back: what the mail scenarios begin with.

#include "addin/tests/addin_fixture.h"

#include "platform/dao/dao.h"
#include "platform/outlook/faults.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/variant.h"

#include <memory>
#include <string>
#include <vector>

namespace addin::testing {

inline constexpr const char* MailLogFile = "D:\\WO011231.LOG";

// One QmAudit row of type MAIL, as the tests compare it.
struct MailRow {
    std::string entryId, callOrType, accountId, account, contactId, contact, summary;
    long long mailId = 0;
    runtime::Variant date, createdOn;
};

class MailFixture : public AddInFixture {
public:
    // The welcome answered, the first start run; the Inbox is empty.
    MailFixture();
    ~MailFixture();

    outlook::SessionUser& session() { return *session_; }
    outlook::FolderPtr inbox() const;
    // The installation's database, for the rows a test puts in and reads back (in this process it
    // shares the add-in's connection; tests that need another program fork one).
    dao::Database& database() { return *database_; }

    void addAccount(const std::string& id, const std::string& name, const std::vector<std::string>& emails);
    void addContact(const std::string& id, const std::string& name, const std::string& accountId,
                    const std::string& accountName, const std::vector<std::string>& emails);

    // A received mail in the Inbox, unread, from the sender (name and address, SMTP unless the
    // address holds "/"); NewMail waits in the queue.
    outlook::ItemPtr receive(const std::string& senderName, const std::string& senderAddress,
                             const std::string& subject);

    std::vector<MailRow> mailRows();
    // OldFileName and NewFileName of every QmAttachment row.
    std::vector<std::pair<std::string, std::string>> attachmentRows();
    // The add-in's mail log, one message a line (without the time).
    std::vector<std::string> mailLog() const { return logLines(MailLogFile); }
    // The text of a user property of the item; "" when it has none.
    static std::string userProperty(const outlook::Item& item, const std::string& name);
    // The faults of the running session's store (items in conflict, a folder that cannot be filtered).
    outlook::Faults& faults();
    // Whether the item shows as unread.
    static bool unread(const outlook::Item& item);

private:
    std::unique_ptr<outlook::SessionUser> session_;
    dao::DatabasePtr database_;
};

}  // namespace addin::testing
