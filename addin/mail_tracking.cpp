#include "addin/mail_tracking.h"

#include "common/code_generator.h"
#include "mailtrack/attachment_store.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

namespace addin {

MailTracker openMailTracker() {
    MailTracker tracker;
    runtime::skipErrors([&] {
        tracker = std::dynamic_pointer_cast<mailtrack::UpdtMail>(
            runtime::registry().createObject(mailtrack::UpdtMailClassId));
    });
    if (!tracker) return nullptr;
    tracker->ConnectToMe();
    tracker->InitPublicProps();
    tracker->OpenRecset();
    return tracker;
}

void closeMailTracker(MailTracker& tracker) {
    if (tracker) tracker->DisconnectFromMe();
    tracker.reset();
}

std::string attachmentList(const outlook::Item& mail) {
    std::string names;
    for (const auto& attachment : mail.attachments()->list())
        if (attachment->type() == outlook::AttachmentType::ByValue) names += attachment->displayName() + "*";
    return names;
}

void storeAttachments(mailtrack::UpdtMail& tracker, const std::string& dataDrive, const outlook::Item& mail,
                      const std::function<void(std::string_view)>& log,
                      const std::function<void(const runtime::RuntimeError&)>& failed) {
    // A copy: storing must not be disturbed by the list changing under it.
    const auto attachments = mail.attachments()->list();
    for (const auto& attachment : attachments) {
        const std::string code = runtime::trim(tracker.NewAttachmentID(attachment->fileName()));
        if (!common::isCode(code)) {
            log("Error in generating Attahcment ID");
            continue;
        }
        mailtrack::StoredAttachment stored;
        try {
            stored = mailtrack::storeAttachment(dataDrive, *attachment);
        } catch (const runtime::RuntimeError& error) {
            if (!failed) throw;
            failed(error);
            continue;
        }
        log("Attachment Saved : sOldName : " + stored.oldName + " : sNewName : " + stored.newName);
        tracker.UpdateQmAttachment(stored.oldName, stored.newName, code);
    }
}

}  // namespace addin
