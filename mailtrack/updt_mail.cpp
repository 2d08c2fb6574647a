/*
 * Runs the mail tracking object's session: connecting through its own foundation copy, clearing
 * per-mail properties, closing record sets and the database, and writing dated log lines. The
 * build macro picks the class identifier, the component and the error-log prefix. The inline
 * namespace named by QM_UPDTMAIL_BUILD gives each build's symbols their own namespace, while
 * callers still write mailtrack::. Session steps catch or skip their errors, so none reaches the
 * caller. errorLine formats failures, and errorLogLine and matchingFailed build the handlers that
 * other operations pass to their boundaries.
 */
#include "mailtrack/updt_mail.h"

#include "common/log_file.h"
#include "platform/runtime/boundary.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"

#include <memory>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

#if QM_SYNMAIL_BUILD
const std::string_view UpdtMailClassId = "QmOutlSynMail.UpdtMail";
const bool IsSynchroniserBuild = true;
constexpr common::Component ThisComponent = common::Component::SynMail;
#else
const std::string_view UpdtMailClassId = "QuillmarkUpdateMail.UpdtMail";
const bool IsSynchroniserBuild = false;
constexpr common::Component ThisComponent = common::Component::MailTrack;
#endif

UpdtMail::UpdtMail() : quill_(ThisComponent) {}

UpdtMail::~UpdtMail() = default;

// For example, procedure "ConnectToMe", number 3024 and description "d" give "ERROR : Procedure :
// ConnectToMe : ErrNo( 3024) : + ErrDesc(d)".
std::string UpdtMail::errorLine(std::string_view procedure, int number, std::string_view description) {
    return "ERROR : Procedure : " + std::string(procedure) + " : ErrNo(" + runtime::str(runtime::Variant(number)) +
           ") : + ErrDesc(" + std::string(description) + ")";
}

// The closure captures this, so it must not outlive the object. The procedure name is copied
// because the string_view argument may not live as long.
std::function<void(const runtime::RuntimeError&)> UpdtMail::errorLogLine(std::string_view procedure) const {
    return [this, procedure = std::string(procedure)](const runtime::RuntimeError& e) {
        WriteErrorLogFile(errorLine(procedure, e.number(), e.description()));
    };
}

// Once this handler runs, quill_ reports the configuration unusable until the next ConnectToMe
// sets it again.
std::function<void(const runtime::RuntimeError&)> UpdtMail::matchingFailed(std::string_view procedure) {
    return [this, procedure = std::string(procedure)](const runtime::RuntimeError& e) {
        WriteOTLogFile(errorLine(procedure, e.number(), e.description()));
        quill_.setConfigurationUsable(false);
    };
}

// Raising ObjectNotSet instead of dereferencing null lets the caller's boundary log a missing
// database as that operation's own failure.
dao::Database& UpdtMail::database() const {
    if (!quill_.database()) runtime::raise(runtime::err::ObjectNotSet);
    return *quill_.database();
}

// An open failure is logged under the fixed procedure text and swallowed. The kind is still read
// from the configuration afterwards, even when opening failed.
bool UpdtMail::ConnectToMe() {
    quill_.setConfigurationUsable(true);
    // Written to the library log in either build.
    runtime::atBoundary(
        [this](const runtime::RuntimeError& e) {
            WriteOTLogFile(errorLine("ConnectToMe (VizidAvivaUpdateMail DLL)", e.number(), e.description()));
        },
        [this] { quill_.openDatabase(); });
    databaseKind_ = quill_.configuration().databaseKind;
    return quill_.database() != nullptr;
}

// Only the add-in build replaces the configured kind, so this must follow ConnectToMe, whose read
// would otherwise overwrite it.
void UpdtMail::OpenRecset() {
    if (!IsSynchroniserBuild) databaseKind_ = common::DatabaseKindAccess;
}

void UpdtMail::InitPublicProps() {
    // Each on its own: one failing assignment never leaves the others holding the last mail's values.
    for (runtime::Variant* text :
         {&sAcctIDList, &sAcctIDNmList, &sAcctIDEmailList, &sContIDList, &sContIDNmList, &sContAcctIDList,
          &sContAcctIDNmList, &sContIDEmailList, &ToList, &sMailAddressesPartOfDB, &sMailAddressesNotPartOfDB,
          &sMailSGCODE, &sMailEntryID, &sMailSender, &sMailCrDate, &sMailAttachmentList, &ToCc, &ToCcMlidAddr,
          &sUpdateType, &sContactCode, &sCustomerAsgn, &sCallOrType, &sTbl, &sAllCodes, &sCONPCodes,
          &sCONPCodesNames, &sCONPCodesAsgns, &sCONPCodesAsgnsNames, &sAllCodesAccount, &sAllCodesContact,
          &sAllCodesCusa, &sAllCodesConp, &sTmcusaMlidListNames, &sTmconpMlidListNames})
        runtime::skipErrors([&] { *text = std::string(); });
    // Plain strings and flags are cleared outside skipErrors, since clearing them cannot raise.
    sMailSubj.clear();
    sMailTo.clear();
    sMailCc.clear();
    bIsUpdate = bIsMUpdateSuccessful = bChkCODE = bChkErid = false;
}

// Each held record set is closed, and a failing Close is skipped. The pointer is reset regardless,
// so a repeated call finds none and only retries closeDatabase, whose error is skipped too.
void UpdtMail::DisconnectFromMe() {
    for (dao::RecordsetPtr* recordset :
         {&accountSnapshot_, &contactSnapshot_, &auditRecordset_, &attachmentRecordset_, &syncRecordset_}) {
        if (*recordset) runtime::skipErrors([&] { (*recordset)->Close(); });
        recordset->reset();
    }
    runtime::skipErrors([&] { quill_.closeDatabase(); });
}

void UpdtMail::WriteOTLogFile(std::string_view LogMsg) const {
    common::writeDatedLog(quill_.dataDrive(), "QM", LogMsg);
}

// In the add-in build this writes to the same QM file as WriteOTLogFile.
void UpdtMail::WriteErrorLogFile(std::string_view LogMsg) const {
    common::writeDatedLog(quill_.dataDrive(), IsSynchroniserBuild ? "WY" : "QM", LogMsg);
}

// Must run before createObject(UpdtMailClassId); each creation makes a new instance.
void registerUpdtMailClass() {
    runtime::registry().registerClass(UpdtMailClassId, [] { return std::make_shared<UpdtMail>(); });
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
