#pragma once
// One message parsed by GMime: first read into plain values (any thread may do that), then made
// an unsaved item of a folder.

#include "platform/outlook/constants.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/variant.h"

#include <gmime/gmime.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace outlook::detail {

// Makes GMime ready once per process.
void initMime();

struct MessageMailbox {
    std::string name;
    std::string address;
};

struct MessageAttachment {
    std::string name;
    std::vector<unsigned char> content;
    AttachmentType type;
};

// What a message says, apart from any store.
struct MessageContent {
    std::string messageClass = "IPM.Note";
    bool invitation = false;
    std::string subject{};
    std::string plain{};
    std::string html{};
    std::optional<MessageMailbox> sender{};
    std::vector<std::pair<MessageMailbox, RecipientType>> recipients{};
    std::optional<runtime::DateValue> sent{};
    std::optional<runtime::DateValue> received{};
    std::optional<std::string> messageId{};
    std::vector<MessageAttachment> attachments{};
};

// Raises 5 with the reason when the message is no usable message.
MessageContent readMessage(GMimeMessage* message);

// Unsaved, in the folder of the items; a message without a date arrives now.
ItemPtr itemFromContent(MessageContent content, const Items& items);

}  // namespace outlook::detail
