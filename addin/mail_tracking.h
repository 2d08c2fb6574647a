#pragma once
// What the new-mail passes and the send handler share: the mail tracking object of one pass or
// one send, and the storing of a recorded mail's attachments.

#include "mailtrack/updt_mail.h"
#include "platform/runtime/error.h"
#include "platform/outlook/forward.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace addin {

using MailTracker = std::shared_ptr<mailtrack::UpdtMail>;

// Created by its class identifier, then ConnectToMe, InitPublicProps and OpenRecset; nullptr
// when the class cannot be created.
MailTracker openMailTracker();
// DisconnectFromMe when there is an object, and the object released.
void closeMailTracker(MailTracker& tracker);

// The display name of every attachment by value, each followed by "*" (sMailAttachmentList).
std::string attachmentList(const outlook::Item& mail);

// Every attachment of the recorded mail, in order: a code drawn, the file stored by the store's
// naming rule and its row added; each step's line goes to the log. A file that cannot be copied
// is handed to failed and the next one goes on; without failed the error is raised. Gives why
// each attachment left unstored (no code, no file or no row) was left.
std::vector<std::string> storeAttachments(mailtrack::UpdtMail& tracker, const std::string& dataDrive,
                                          const outlook::Item& mail, const std::function<void(std::string_view)>& log,
                                          const std::function<void(const runtime::RuntimeError&)>& failed = {});

// The attachments a pass or a send could not store, told once at its end: how many, and why.
class UnstoredAttachments {
public:
    void add(const std::vector<std::string>& reasons);
    bool empty() const { return count_ == 0; }
    // "2 attachments could not be stored: Cannot create D:\Documents\a.pdf: Permission denied."
    std::string summary() const;

private:
    std::size_t count_ = 0;
    std::vector<std::string> reasons_;  // distinct, in the order met
};

}  // namespace addin
