#pragma once
// UpdtMail: the mail tracking object. A caller creates one per pass over the mail (or per send),
// connects it, and per mail clears its properties, fills the mail's, matches the addresses and
// writes the history rows. The object opens its own database through its own foundation copy and
// never lets an error out: failures go to its log and clear the configuration-usable flag.
//
//   auto mail = std::dynamic_pointer_cast<mailtrack::UpdtMail>(
//       runtime::registry().createObject(mailtrack::UpdtMailClassId));
//   mail->ConnectToMe(); mail->InitPublicProps(); mail->OpenRecset();

#include "common/qm_quill.h"
#include "mailtrack/build.h"
#include "platform/dao/dao.h"
#include "platform/runtime/error.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <functional>
#include <string>
#include <string_view>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

// "QuillmarkUpdateMail.UpdtMail" in the add-in's build, "QmOutlSynMail.UpdtMail" in the synchroniser's.
extern const std::string_view UpdtMailClassId;
// Whether this is the synchroniser's build.
extern const bool IsSynchroniserBuild;

class UpdtMail : public runtime::Object {
public:
    UpdtMail();
    ~UpdtMail() override;
    std::string typeName() const override { return "UpdtMail"; }

    // Session.
    // Sets the usable flag, reads the configuration and opens the database; returns whether a
    // database is open.
    bool ConnectToMe();
    // The add-in's build matches in the desktop dialect whatever the configuration says.
    void OpenRecset();
    void InitPublicProps();
    void DisconnectFromMe();

    // Matching of an address list (entries each followed by ";") against accounts and contacts;
    // sTYPE is "ALL", "Account" or "Contact".
    void ChkToccLstR(const std::string& ToCcLst, const std::string& sTYPE);
    void ChkToccLstNR(const std::string& ToCcLst, const std::string& sTYPE);

    // History rows of type MAIL, from the lists matching left behind. sTbl is "QMACCOUNT" or
    // "QMCONTACT" (any case, blanks around it ignored); false when the writer failed.
    bool UpdateRQmAuditFromSend(const std::string& sTbl);
    bool UpdateRQmAuditFromIn(const std::string& sTbl);
    // One row per address no account or contact holds (sent mail).
    bool UpdateNRQmAuditFromSend();
    // The one row of a received mail from an unknown sender; false when that mail has it already.
    bool UpdateInMailNRQmAudit();
    bool UpdateRNRQmAuditWithSGERID(const std::string& sPassedSGCODE, const std::string& sPassedSGERID);

    // Whether a mail is recorded already: by its entry identifier, or by its mail code (which
    // also sets sCallOrType to "I", "O" or "B").
    bool Chk_RNRSearchErid(const std::string& sSearchErid);
    bool Chk_RNRSearchSGCODE(const std::string& sSearchSGCode);
#if !QM_SYNMAIL_BUILD
    // Sets bChkErid and bChkCODE; always true.
    bool Chk_RNREridSGCODE(const std::string& sSearchErid, const std::string& sSearchSGCode);
#endif

    // Codes from the one counter: blank (or "-1", or "False" for attachments) when none was issued.
    std::string NewSGCODE(const std::string& sTYPE);
    std::string NewAttachmentID(const std::string& sAtchFileNm);
    // The QMATTACHMENT row of one stored file of the mail sMailEntryID.
    bool UpdateQmAttachment(const std::string& soldName, const std::string& sNewName, const std::string& sAttachmentID);
    // The part of tmp before the first search; tmp keeps what follows it (or becomes empty).
    static std::string Token(std::string& tmp, const std::string& search);

    // The library log, data drive "\QM" + yymmdd + ".LOG".
    void WriteOTLogFile(std::string_view LogMsg) const;
    // The synchroniser build's error log, data drive "\WY" + yymmdd + ".LOG"; the add-in's build
    // writes such lines to the library log.
    void WriteErrorLogFile(std::string_view LogMsg) const;

    common::QMQuill& quill() { return quill_; }
    const common::QMQuill& quill() const { return quill_; }

    // Results of matching.
    runtime::Variant sAcctIDList, sAcctIDNmList, sAcctIDEmailList;
    runtime::Variant sContIDList, sContIDNmList, sContAcctIDList, sContAcctIDNmList, sContIDEmailList;
    runtime::Variant ToList;
    runtime::Variant sMailAddressesPartOfDB, sMailAddressesNotPartOfDB;

    // The mail, set by the caller.
    runtime::Variant sMailSGCODE, sMailEntryID, sMailSender, sMailCrDate;
    std::string sMailSubj, sMailTo, sMailCc;
    runtime::Variant sMailAttachmentList, ToCc, ToCcMlidAddr, sUpdateType, sContactCode, sCustomerAsgn;
    runtime::Variant sCallOrType, sTbl, sAllCodes;
    bool bIsUpdate = false;
    bool bIsMUpdateSuccessful = false;
    bool bChkCODE = false;
    bool bChkErid = false;
    // Carried by the synchroniser's build and only ever cleared.
    runtime::Variant sCONPCodes, sCONPCodesNames, sCONPCodesAsgns, sCONPCodesAsgnsNames, sAllCodesAccount,
        sAllCodesContact, sAllCodesCusa, sAllCodesConp, sTmcusaMlidListNames, sTmconpMlidListNames;

private:
    // The open database; none raises 91, which each operation logs as its own failure.
    dao::Database& database() const;
    // "ERROR : Procedure : " + procedure + " : ErrNo( n) : + ErrDesc(description)".
    static std::string errorLine(std::string_view procedure, int number, std::string_view description);
    // What a public method writes when an error ends it: its errorLine, to the error log.
    std::function<void(const runtime::RuntimeError&)> errorLogLine(std::string_view procedure) const;
    // What matching writes when an error ends it: its errorLine, to the library log; the
    // configuration is no longer usable.
    std::function<void(const runtime::RuntimeError&)> matchingFailed(std::string_view procedure);
    // The rows of the accounts or contacts matching listed, sent or received (audit_writers.cpp).
    bool writeMatchedRows(const std::string& sTbl, bool received);

    common::QMQuill quill_;
    // The kind matching speaks: the configured one, or the desktop dialect once the add-in's build
    // has opened its record sets.
    std::string databaseKind_ = common::DatabaseKindAccess;
    dao::RecordsetPtr accountSnapshot_, contactSnapshot_, auditRecordset_, attachmentRecordset_, syncRecordset_;
};

// Registers UpdtMailClassId in runtime::registry().
void registerUpdtMailClass();

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
