// Whether a mail is recorded already. Every search goes through the index of the entry
// identifier or of the mail code.
#include "mailtrack/mail_values.h"
#include "mailtrack/updt_mail.h"

#include "db/sql_text.h"
#include "platform/runtime/error.h"
#include "platform/runtime/boundary.h"
#include "platform/runtime/error_policy.h"
#include "platform/runtime/text.h"

#include <utility>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {
namespace {

bool hasRow(dao::Database& database, const std::string& statement) {
    return !database.CreateSnapshot(statement)->Eof();
}

// The synchroniser's build goes on past a missing record or a Null; the add-in's stops.
runtime::ErrorPolicy lookupRules() {
    if (!IsSynchroniserBuild) return {};
    return {.silent = {runtime::err::NoCurrentRecord, runtime::err::InvalidUseOfNull}};
}

// A lookup that failed answers "not recorded", with a line naming the procedure and what it looked for.
auto lookupFailed(const UpdtMail& mail, std::string line) {
    return [&mail, line = std::move(line)](const runtime::RuntimeError&) { mail.WriteErrorLogFile(line); };
}

}  // namespace

bool UpdtMail::Chk_RNRSearchErid(const std::string& sSearchErid) {
    const std::string entryId = runtime::trim(sSearchErid);
    return runtime::atBoundary(false, lookupFailed(*this, "Error : Procedure : Chk_RNRSearchErid : " + entryId), [&] {
        // The synchroniser asks the table of mails taken in from elsewhere.
        const std::string statement =
            IsSynchroniserBuild ? "Select EntryID from qmMail where EntryID = " + db::sqlText(entryId)
                                : "Select EntryID from qmAUDIT where EntryID = " + db::sqlText(entryId) +
                                      " and Type = 'MAIL'";
        return hasRow(database(), statement);
    });
}

bool UpdtMail::Chk_RNRSearchSGCODE(const std::string& sSearchSGCode) {
    sCallOrType = std::string();
    // A code that is no number cannot name a mail (and never reaches a statement).
    const auto code = mailCodeDigits(sSearchSGCode);
    if (!code) return false;
    const runtime::ErrorPolicy rules = lookupRules();
    const auto failed = lookupFailed(*this, "Error : Procedure : Chk_RNRSearchSGCODE : " + sSearchSGCode);
    return runtime::atBoundary(false, failed, [&] {
        const std::string statement =
            "Select MailID from qmAudit where MailID = " + *code + (IsSynchroniserBuild ? "" : " and type = 'MAIL'");
        dao::RecordsetPtr rows;
        runtime::runStep(rules, [&] { rows = database().CreateDynaset(statement); });
        if (!rows || rows->Eof()) return false;
        std::string direction;
        runtime::runStep(rules, [&] {
            rows->FindFirst(" CallOrType = 'I' ");
            direction = rows->NoMatch() ? "O" : "I";
        });
        runtime::runStep(rules, [&] {
            rows->FindFirst(" CallOrType = 'O' ");
            if (!rows->NoMatch() && direction == "I") direction = "B";
        });
        sCallOrType = direction;
        return true;
    });
}

#if !QM_SYNMAIL_BUILD
bool UpdtMail::Chk_RNREridSGCODE(const std::string& sSearchErid, const std::string& sSearchSGCode) {
    bChkCODE = false;
    bChkErid = false;
    const std::string entryId = runtime::trim(sSearchErid);
    return runtime::atBoundary(false, lookupFailed(*this, "Error : Procedure : Chk_RNREridSGCODE  : " + entryId), [&] {
        dao::Database& database = this->database();
        bChkErid = hasRow(database, "Select EntryID from qmAudit where EntryID = " + db::sqlText(entryId));
        if (const auto code = mailCodeDigits(sSearchSGCode))
            bChkCODE = hasRow(database, "Select MailID from qmAudit where MailID = " + *code);
        return true;
    });
}
#endif

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
