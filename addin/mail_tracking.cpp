/*
 * Opens and closes the mail tracking object of one pass or send, and stores a recorded mail's
 * attachments through it while collecting why each one was left behind. openMailTracker returns an
 * object only after its three set-up calls, and closeMailTracker disconnects and releases it.
 * UnstoredAttachments gathers those reasons across mails into one message at the end.
 */
#include "addin/mail_tracking.h"

#include "common/code_generator.h"
#include "mailtrack/attachment_store.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

#include <algorithm>

namespace addin {

MailTracker openMailTracker() {
    MailTracker tracker;
    // A failed creation is swallowed and leaves tracker empty; the cast also leaves it empty when
    // the created object is not an UpdtMail.
    runtime::skipErrors([&] {
        tracker = std::dynamic_pointer_cast<mailtrack::UpdtMail>(
            runtime::registry().createObject(mailtrack::UpdtMailClassId));
    });
    // Without an object the set-up calls are skipped and the caller gets nullptr.
    if (!tracker) return nullptr;
    tracker->ConnectToMe();
    tracker->InitPublicProps();
    tracker->OpenRecset();
    return tracker;
}

void closeMailTracker(MailTracker& tracker) {
    if (tracker) tracker->DisconnectFromMe();
    // Reset after disconnecting, so a second close only finds an empty pointer.
    tracker.reset();
}

std::string attachmentList(const outlook::Item& mail) {
    std::string names;
    for (const auto& attachment : mail.attachments()->list())
        if (attachment->type() == outlook::AttachmentType::ByValue) names += attachment->displayName() + "*";
    return names;
}

std::vector<std::string> storeAttachments(mailtrack::UpdtMail& tracker, const std::string& dataDrive,
                                          const outlook::Item& mail, const std::function<void(std::string_view)>& log,
                                          const std::function<void(const runtime::RuntimeError&)>& failed) {
    std::vector<std::string> unstored;
    // A copy: storing must not be disturbed by the list changing under it.
    const auto attachments = mail.attachments()->list();
    for (const auto& attachment : attachments) {
        const std::string code = runtime::trim(tracker.NewAttachmentID(attachment->fileName()));
        // Without a valid code the file is not copied at all, so no stored file is left without a
        // row.
        if (!common::isCode(code)) {
            log("Error in generating Attahcment ID");
            unstored.push_back("No attachment code could be drawn for " + attachment->fileName() + ".");
            continue;
        }
        mailtrack::StoredAttachment stored;
        try {
            stored = mailtrack::storeAttachment(dataDrive, *attachment);
        } catch (const runtime::RuntimeError& error) {
            // Rethrowing ends the loop and drops the reasons gathered so far.
            if (!failed) throw;
            failed(error);
            unstored.push_back(error.description());
            continue;
        }
        log("Attachment Saved : sOldName : " + stored.oldName + " : sNewName : " + stored.newName);
        // When the row fails, the copied file stays where it was stored; only the reason is kept.
        if (!tracker.UpdateQmAttachment(stored.oldName, stored.newName, code))
            unstored.push_back("The row of " + stored.newName + " could not be written.");
    }
    return unstored;
}

void UnstoredAttachments::add(const std::vector<std::string>& reasons) {
    // Every reason is counted, repeats included, but each text is kept once: {"X","X","Y"} gives a
    // count of 3 and the reasons X, Y.
    count_ += reasons.size();
    for (const auto& reason : reasons) {
        if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end()) reasons_.push_back(reason);
    }
}

std::string UnstoredAttachments::summary() const {
    // The first few reasons say enough; a full store gives the same one for every file.
    constexpr std::size_t Shown = 3;
    std::string text = std::to_string(count_) + (count_ == 1 ? " attachment" : " attachments") + " could not be stored:";
    for (std::size_t i = 0; i < reasons_.size() && i < Shown; ++i) text += " " + reasons_[i];
    // With five distinct reasons, three are shown and "(and 2 other reasons)" follows.
    if (reasons_.size() > Shown) text += " (and " + std::to_string(reasons_.size() - Shown) + " other reasons)";
    return text;
}

}  // namespace addin
