// The history rows of sent and received mail. Rows are added through a record set that selects
// none, so adding one costs the same however many rows the history holds.
#include "mailtrack/mail_values.h"
#include "mailtrack/updt_mail.h"

#include "db/sql_text.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/boundary.h"
#include "platform/runtime/error_policy.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/win/clock.h"

#include <optional>
#include <string>
#include <vector>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {
namespace {

constexpr const char* NewRowsStatement = "Select * from QMAudit where 1 = 2";
// The synchroniser's user is asked after each unexpected error before the step runs again; a
// fault that outlasts this many attempts ends the writer rather than asking for ever.
constexpr int MaxAttempts = 3;

// One history row of a mail; a field left without a value is not set.
struct MailRow {
    std::string entryId;
    std::optional<std::string> accountId, account, contactId, contact;
    runtime::Variant date, createdOn;
    const char* callOrType = "";
};

// The day of a mail's date; nothing given is Null.
runtime::Variant dayOf(const runtime::Variant& value) {
    if (value.isEmpty() || value.isNull()) return runtime::Null;
    return runtime::datePart(runtime::toDate(value));
}

// The add-in records a mail as it goes out; the synchroniser records sent mail long after.
runtime::Variant sentDate(const runtime::Variant& mailDate) {
    if (IsSynchroniserBuild) return dayOf(mailDate);
    return win::today();
}

// Entry k of a list; a list shorter than the IDs it goes with is the caller's fault.
std::string pieceAt(const std::vector<std::string>& pieces, std::size_t k) {
    if (k >= pieces.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return runtime::trim(pieces[k]);
}

void addRow(dao::Recordset& rows, const MailRow& row, const std::string& summary, const std::string& code) {
    addNewRow(rows, [&](dao::Recordset& record) {
        record["EntryID"] = row.entryId;
        record["Type"] = "MAIL";
        if (row.accountId) record["AccountID"] = *row.accountId;
        if (row.account) record["Account"] = *row.account;
        if (row.contactId) record["ContactID"] = *row.contactId;
        // A longer address or subject would cost the mail its whole history; the row keeps what fits.
        if (row.contact) record["Contact"] = runtime::left(*row.contact, TextFieldSize);
        record["Summary"] = runtime::left(summary, TextFieldSize);
        record["MailID"] = runtime::val(code);
        record["Date"] = row.date;
        record["CreatedOn"] = row.createdOn;
        record["CreatedTime"] = win::timeOfDay();
        record["CallOrType"] = row.callOrType;
    });
}

// A writer's step: no current record passes it over. When the user is asked (the synchroniser's
// build) an unexpected error is shown and the step runs again; the error of the last attempt goes on
// to the writer.
runtime::ErrorPolicy writerRules(bool askUser) {
    return {.silent = {runtime::err::NoCurrentRecord},
            .attempts = askUser ? MaxAttempts : 1,
            .askUser = [](const runtime::RuntimeError& e) {
                ui::msgBox(e.description() + " : " + std::to_string(e.number()), ui::vbOKOnly);
            }};
}

}  // namespace

bool UpdtMail::UpdateRQmAuditFromSend(const std::string& sTbl) { return writeMatchedRows(sTbl, false); }

bool UpdtMail::UpdateRQmAuditFromIn(const std::string& sTbl) { return writeMatchedRows(sTbl, true); }

bool UpdtMail::writeMatchedRows(const std::string& sTbl, bool received) {
    const runtime::ErrorPolicy rules = writerRules(received && IsSynchroniserBuild);
    ui::desktop().setMousePointer(ui::vbHourglass);
    const std::string table = runtime::ucase(runtime::trim(sTbl));
    const auto code = mailCodeDigits(runtime::textOrEmpty(sMailSGCODE));
    if (!code || table.empty()) return false;
    const bool written = runtime::atBoundary(
        false,
        errorLogLine(received ? "UpdateRQmAuditFromIn(KESN7305)" : "UpdateRQmAuditFromSend (VizidAvivaUpdateMail DLL)"),
        [&] {
            const bool accounts = table == "QMACCOUNT";
            const std::string emailList = runtime::textOrEmpty(accounts ? sAcctIDEmailList : sContIDEmailList);
            const bool listed = !runtime::trim(emailList).empty();
            if (!(accounts || table == "QMCONTACT") || !listed) return true;
            const auto ids = listEntries(runtime::textOrEmpty(accounts ? sAcctIDList : sContIDList));
            const auto names = listPieces(runtime::textOrEmpty(accounts ? sAcctIDNmList : sContIDNmList));
            const auto accountIds = listPieces(runtime::textOrEmpty(sContAcctIDList));
            const auto accountNames = listPieces(runtime::textOrEmpty(sContAcctIDNmList));
            runtime::runStep(rules, [&] { auditRecordset_ = database().CreateDynaset(NewRowsStatement); });
            for (std::size_t k = 0; k < ids.size(); ++k) {
                const std::string id = runtime::trim(ids[k]);
                if (id.empty()) continue;
                runtime::runStep(rules, [&] {
                    MailRow row;
                    row.entryId = runtime::textOrEmpty(sMailEntryID);
                    if (accounts) {
                        row.accountId = id;
                        row.account = pieceAt(names, k);
                    } else {
                        row.contactId = id;
                        row.contact = pieceAt(names, k);
                        row.accountId = pieceAt(accountIds, k);
                        row.account = pieceAt(accountNames, k);
                    }
                    row.date = received ? dayOf(sMailCrDate) : sentDate(sMailCrDate);
                    row.createdOn = win::today();
                    row.callOrType = received ? "I" : "O";
                    addRow(*auditRecordset_, row, sMailSubj, *code);
                });
            }
            return true;
        });
    ui::desktop().setMousePointer(ui::vbDefault);
    return written;
}

bool UpdtMail::UpdateNRQmAuditFromSend() {
    const runtime::ErrorPolicy rules = writerRules(IsSynchroniserBuild);
    ui::desktop().setMousePointer(ui::vbHourglass);
    const auto code = mailCodeDigits(runtime::textOrEmpty(sMailSGCODE));
    if (!code) return false;
    return runtime::atBoundary(false, errorLogLine("UpdateNRQmAuditFromSend (VizidAvivaUpdateMail DLL)"), [&] {
        runtime::runStep(rules, [&] { auditRecordset_ = database().CreateDynaset(NewRowsStatement); });
        const auto addresses = listEntries(runtime::textOrEmpty(sMailAddressesNotPartOfDB));
        for (std::size_t k = 0; k < addresses.size(); ++k) {
            const std::string address = runtime::trim(addresses[k]);
            if (address.empty()) continue;
            runtime::runStep(rules, [&] {
                MailRow row;
                row.entryId = runtime::trim(runtime::textOrEmpty(sMailEntryID));
                row.contact = address;
                row.date = sentDate(sMailCrDate);
                row.createdOn = win::today();
                row.callOrType = "O";
                addRow(*auditRecordset_, row, sMailSubj, *code);
            });
        }
        return true;
    });
}

bool UpdtMail::UpdateInMailNRQmAudit() {
    const auto code = mailCodeDigits(runtime::textOrEmpty(sMailSGCODE));
    if (!code) return false;
    return runtime::atBoundary(false, errorLogLine("UpdateInMailNRQmAudit (VizidAvivaUpdateMail DLL)"), [&] {
        const std::string entryId = runtime::trim(runtime::textOrEmpty(sMailEntryID));
        // The same mail from the same sender has one row: the search doubles as the set to add to.
        auditRecordset_ = database().CreateDynaset("Select * from QMAudit where type = 'MAIL' and MailID = " +
                                                   *code + " and EntryID = " + db::sqlText(entryId));
        if (!auditRecordset_->Eof()) return false;
        runtime::runStep(writerRules(false), [&] {
            MailRow row;
            row.entryId = entryId;
            row.contact = runtime::trim(runtime::textOrEmpty(sMailSender));
            row.date = row.createdOn = dayOf(sMailCrDate);
            row.callOrType = "I";
            addRow(*auditRecordset_, row, sMailSubj, *code);
        });
        return true;
    });
}

bool UpdtMail::UpdateRNRQmAuditWithSGERID(const std::string& sPassedSGCODE, const std::string& /*sPassedSGERID*/) {
    ui::desktop().setMousePointer(ui::vbHourglass);
    const auto code = mailCodeDigits(sPassedSGCODE);
    if (!code) return false;
    return runtime::atBoundary(false, errorLogLine("UpdateRNRQmAuditWithSGERID(KESN7305.dll)"), [&] {
        bool oneRow = false;
        runtime::runStep(writerRules(IsSynchroniserBuild), [&] {
            dao::Database& database = this->database();
            const std::string entryId = runtime::trim(runtime::textOrEmpty(sMailEntryID));
            database.Execute("Update QmAudit set EntryID = " + db::sqlText(entryId) + "  where type = 'MAIL' and MailID = " +
                             *code);
            oneRow = database.RecordsAffected() == 1;
        });
        return oneRow;
    });
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
