// Whether a mail is recorded already. Every search goes through the index of the entry
// identifier or of the mail code.
#include "mailtrack/mail_values.h"
#include "mailtrack/updt_mail.h"

#include "db/sql_text.h"
#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {
namespace {

bool hasRow(dao::Database& database, const std::string& statement) {
    return !database.CreateSnapshot(statement)->Eof();
}

// The synchroniser's build goes on past a missing record or a Null; the add-in's stops.
template <class Step>
void lookupStep(Step&& step) {
    if (IsSynchroniserBuild)
        runtime::skipErrors({runtime::err::NoCurrentRecord, runtime::err::InvalidUseOfNull}, step);
    else
        step();
}

}  // namespace

bool UpdtMail::Chk_RNRSearchErid(const std::string& sSearchErid) {
    const std::string entryId = runtime::trim(sSearchErid);
    try {
        // The synchroniser asks the table of mails taken in from elsewhere.
        const std::string statement =
            IsSynchroniserBuild ? "Select EntryID from qmMail where EntryID = " + db::sqlText(entryId)
                                : "Select EntryID from qmAUDIT where EntryID = " + db::sqlText(entryId) +
                                      " and Type = 'MAIL'";
        return hasRow(database(), statement);
    } catch (const runtime::RuntimeError&) {
        WriteErrorLogFile("Error : Procedure : Chk_RNRSearchErid : " + entryId);
        return false;
    }
}

bool UpdtMail::Chk_RNRSearchSGCODE(const std::string& sSearchSGCode) {
    sCallOrType = std::string();
    // A code that is no number cannot name a mail (and never reaches a statement).
    const auto code = mailCodeDigits(sSearchSGCode);
    if (!code) return false;
    try {
        const std::string statement =
            "Select MailID from qmAudit where MailID = " + *code + (IsSynchroniserBuild ? "" : " and type = 'MAIL'");
        dao::RecordsetPtr rows;
        lookupStep([&] { rows = database().CreateDynaset(statement); });
        if (!rows || rows->Eof()) return false;
        std::string direction;
        lookupStep([&] {
            rows->FindFirst(" CallOrType = 'I' ");
            direction = rows->NoMatch() ? "O" : "I";
        });
        lookupStep([&] {
            rows->FindFirst(" CallOrType = 'O' ");
            if (!rows->NoMatch() && direction == "I") direction = "B";
        });
        sCallOrType = direction;
        return true;
    } catch (const runtime::RuntimeError&) {
        WriteErrorLogFile("Error : Procedure : Chk_RNRSearchSGCODE : " + sSearchSGCode);
        return false;
    }
}

#if !QM_SYNMAIL_BUILD
bool UpdtMail::Chk_RNREridSGCODE(const std::string& sSearchErid, const std::string& sSearchSGCode) {
    bChkCODE = false;
    bChkErid = false;
    const std::string entryId = runtime::trim(sSearchErid);
    try {
        dao::Database& database = this->database();
        bChkErid = hasRow(database, "Select EntryID from qmAudit where EntryID = " + db::sqlText(entryId));
        if (const auto code = mailCodeDigits(sSearchSGCode))
            bChkCODE = hasRow(database, "Select MailID from qmAudit where MailID = " + *code);
        return true;
    } catch (const runtime::RuntimeError&) {
        WriteErrorLogFile("Error : Procedure : Chk_RNREridSGCODE  : " + entryId);
        return false;
    }
}
#endif

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
