// Mail and attachment codes, attachment rows, and Token.
#include "mailtrack/mail_values.h"
#include "mailtrack/updt_mail.h"

#include "platform/runtime/boundary.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

#include <utility>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

// Both kinds of code come from the one counter every component draws from.
std::string UpdtMail::NewSGCODE(const std::string&) {
    return runtime::atBoundary(std::string(), runtime::writeNoLine, [this] { return quill_.newUniqueCode(); });
}

std::string UpdtMail::NewAttachmentID(const std::string& sAtchFileNm) {
    return runtime::atBoundary(
        std::string("False"),
        [&](const runtime::RuntimeError&) {
            WriteErrorLogFile("Error : Procedure : NewAttachmentID : " + runtime::trim(sAtchFileNm));
        },
        [this] { return quill_.newUniqueCode(); });
}

bool UpdtMail::UpdateQmAttachment(const std::string& soldName, const std::string& sNewName,
                                  const std::string& sAttachmentID) {
    const auto failed = [this](const runtime::RuntimeError&) {
        WriteErrorLogFile("Error : Procedure : UpdateQmAttachment : ");
    };
    return runtime::atBoundary(false, failed, [&] {
        attachmentRecordset_ = database().CreateDynaset("Select * from QmAttachment where 1=2");
        addNewRow(*attachmentRecordset_, [&](dao::Recordset& record) {
            record["EntryID"] = runtime::trim(runtime::textOrEmpty(sMailEntryID));
            record["AttachmentID"] = runtime::trim(sAttachmentID);
            // A name longer than the field would cost the attachment its row; the row keeps what fits.
            record["OldFileName"] = runtime::left(runtime::trim(soldName), TextFieldSize);
            record["NewFileName"] = runtime::trim(sNewName);
        });
        return true;
    });
}

std::string UpdtMail::Token(std::string& tmp, const std::string& search) {
    const auto at = tmp.find(search);
    if (at == std::string::npos) return std::exchange(tmp, {});
    std::string before = tmp.substr(0, at);
    tmp.erase(0, at + search.size());
    return before;
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
