/*
 * Turns one GMime-parsed message into plain values and then into an unsaved item of a folder.
 * readMessage rejects input without headers, marks delivery-status reports, and walks the MIME
 * tree with PartWalker to collect the texts, an invitation flag and the attachments. It then
 * gathers the sender, recipients, dates and message id into a MessageContent. itemFromContent adds
 * an item of that message class to the given items, copies the attachments and stores each field.
 * GMime has to be set up through initMime before any of this runs.
 */
#include "platform/outlook/detail/mime_message.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/win/clock.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace outlook::detail {

namespace {

// Deleter for GPtr: drops one GObject reference when the pointer goes out of scope, so each memory
// stream below is released on every return path.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, Unref>;

// Header text without a declared charset can hold anything; what is no UTF-8 is read as Latin-1.
std::string utf8(const char* text) {
    if (!text) return {};
    if (g_utf8_validate(text, -1, nullptr)) return text;
    gchar* converted = g_convert(text, -1, "UTF-8", "ISO-8859-1", nullptr, nullptr, nullptr);
    std::string result = converted ? converted : "";
    g_free(converted);
    return result;
}

std::optional<runtime::DateValue> localDate(GDateTime* when) {
    if (!when) return std::nullopt;
    // The header's own offset is lost here and the moment is shown in the process's local zone,
    // e.g. 12:00 +0000 read at UTC+2 becomes 14:00.
    const std::time_t seconds = static_cast<std::time_t>(g_date_time_to_unix(when));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return std::nullopt;
    try {
        // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
        return runtime::makeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec);
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;  // a year the mail client could not hold
    }
}

// The date of the newest Received header (the first one), where the message arrived.
std::optional<runtime::DateValue> receivedDate(GMimeMessage* message) {
    const char* received = g_mime_object_get_header(GMIME_OBJECT(message), "Received");
    if (!received) return std::nullopt;
    // The date follows the last semicolon, so semicolons inside the earlier trace clauses of "from
    // a by b; Tue, 1 Jan ..." do not cut it short.
    const char* semicolon = std::strrchr(received, ';');
    if (!semicolon) return std::nullopt;
    GDateTime* when = g_mime_utils_header_decode_date(semicolon + 1);
    auto date = localDate(when);
    // The decoder returns a new reference, which must be dropped whether or not it converted to a
    // date.
    if (when) g_date_time_unref(when);
    return date;
}

void collectMailboxes(InternetAddressList* list, std::vector<MessageMailbox>& into) {
    if (!list) return;
    for (int i = 0; i < internet_address_list_length(list); ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        // Groups are flattened into their member mailboxes recursively; any other address kind is
        // skipped.
        if (INTERNET_ADDRESS_IS_GROUP(address)) {
            collectMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), into);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
            const std::string email = utf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
            const std::string name = runtime::trim(utf8(internet_address_get_name(address)));
            // An empty or blank display name falls back to the address, so the name is the address
            // in that case.
            into.push_back({name.empty() ? email : name, email});
        }
    }
}

std::vector<unsigned char> bytesOf(GMimeStream* stream) {
    GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
    // Copies the bytes out, so the vector stays valid after the stream is unreferenced.
    return std::vector<unsigned char>(array->data, array->data + array->len);
}

// Strips the tags of an HTML text, for a message that has no plain text.
std::string textOfHtml(const std::string& html) {
    // Everything from a '<' to the next '>' is dropped and entities stay as written, e.g. "<p>Hi
    // &amp; bye</p>" gives "Hi &amp; bye".
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) text += c;
    }
    return runtime::trim(text);
}

class PartWalker {
public:
    // Depth-first in part order, so the first plain and first HTML text in document order are the
    // ones kept.
    void walk(GMimeObject* part) {
        if (GMIME_IS_MULTIPART(part)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(part);
            for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i) walk(g_mime_multipart_get_part(multipart, i));
        } else if (GMIME_IS_MESSAGE_PART(part)) {
            embeddedMessage(GMIME_MESSAGE_PART(part));
        } else if (GMIME_IS_PART(part)) {
            leaf(GMIME_PART(part));
        }
    }

    std::string plain;
    std::string html;
    bool invitation = false;
    std::vector<MessageAttachment> attachments;

private:
    void leaf(GMimePart* part) {
        GMimeContentType* type = g_mime_object_get_content_type(GMIME_OBJECT(part));
        const char* fileName = g_mime_part_get_filename(part);
        // A disposition of attachment or any non-empty file name makes the part an attachment, so
        // a named text/plain part does not become the body.
        const bool attached = g_mime_part_is_attachment(part) || (fileName && *fileName);
        if (!attached && GMIME_IS_TEXT_PART(part)) {
            // An inline calendar part is kept neither as text nor as attachment; it only sets the
            // flag when its method is REQUEST, in any case.
            if (g_mime_content_type_is_type(type, "text", "calendar")) {
                const char* method = g_mime_content_type_get_parameter(type, "method");
                if (method && g_ascii_strcasecmp(method, "REQUEST") == 0) invitation = true;
                return;
            }
            char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
            const std::string content = utf8(text);
            g_free(text);
            // Later parts of the same subtype, and text subtypes other than plain and html, are
            // dropped.
            if (g_mime_content_type_is_type(type, "text", "plain") && plain.empty()) plain = content;
            else if (g_mime_content_type_is_type(type, "text", "html") && html.empty()) html = content;
            return;
        }
        GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
        if (!wrapper) return;
        GPtr<GMimeStream> memory(g_mime_stream_mem_new());
        // The wrapper writes the decoded content, so the attachment holds the file's bytes rather
        // than its transfer encoding.
        g_mime_data_wrapper_write_to_stream(wrapper, memory.get());
        std::string name = utf8(fileName);
        if (name.empty()) {
            const char* subtype = g_mime_content_type_get_media_subtype(type);
            // A part without a name gets one from its subtype, e.g. image/png gives
            // "attachment.png"; no subtype gives "attachment.bin".
            name = std::string("attachment.") + (subtype ? subtype : "bin");
        }
        attachments.push_back({std::move(name), bytesOf(memory.get()), AttachmentType::ByValue});
    }

    void embeddedMessage(GMimeMessagePart* part) {
        GMimeMessage* inner = g_mime_message_part_get_message(part);
        if (!inner) return;
        GPtr<GMimeStream> memory(g_mime_stream_mem_new());
        // The whole inner message is serialized with its headers, so the attachment is a complete
        // .eml, named e.g. "Re: plan.eml", or "message.eml" when the subject is empty.
        g_mime_object_write_to_stream(GMIME_OBJECT(inner), nullptr, memory.get());
        std::string subject = runtime::trim(utf8(g_mime_message_get_subject(inner)));
        attachments.push_back(
            {(subject.empty() ? "message" : subject) + ".eml", bytesOf(memory.get()), AttachmentType::EmbeddedItem});
    }
};

}  // namespace

void initMime() {
    // A local static's initializer runs once even when callers race, so g_mime_init is called once
    // per process.
    static const bool ready = [] {
        g_mime_init();
        return true;
    }();
    (void)ready;
}

MessageContent readMessage(GMimeMessage* message) {
    // A null message raises the same error as a message without headers.
    if (!message) runtime::raise(runtime::err::InvalidCall, "no message headers");
    GMimeObject* body = g_mime_message_get_mime_part(message);
    // A bare MIME entity (headers of its content only) is a message without sender or subject;
    // text without any header is none.
    auto headerCount = [](GMimeObject* object) {
        GMimeHeaderList* headers = object ? g_mime_object_get_header_list(object) : nullptr;
        return headers ? g_mime_header_list_get_count(headers) : 0;
    };
    // Raises only when both the message and its top part have no headers.
    if (headerCount(GMIME_OBJECT(message)) == 0 && headerCount(body) == 0) {
        runtime::raise(runtime::err::InvalidCall, "no message headers");
    }

    MessageContent content;
    if (body) {
        GMimeContentType* type = g_mime_object_get_content_type(body);
        // Only multipart/report with report-type delivery-status becomes the NDR class; any other
        // report stays IPM.Note.
        const char* report = g_mime_content_type_get_parameter(type, "report-type");
        if (g_mime_content_type_is_type(type, "multipart", "report") && report &&
            g_ascii_strcasecmp(report, "delivery-status") == 0) {
            content.messageClass = "REPORT.IPM.Note.NDR";
        }
    }
    PartWalker walker;
    if (body) walker.walk(body);
    content.invitation = walker.invitation;
    content.subject = runtime::trim(utf8(g_mime_message_get_subject(message)));
    content.plain = std::move(walker.plain);
    content.html = std::move(walker.html);
    content.attachments = std::move(walker.attachments);

    std::vector<MessageMailbox> from;
    collectMailboxes(g_mime_message_get_from(message), from);
    // The Sender header is read only when From yields no mailbox, and the first mailbox found
    // wins.
    if (from.empty()) collectMailboxes(g_mime_message_get_sender(message), from);
    if (!from.empty()) content.sender = from.front();
    // Recipients are appended To, then CC, then BCC, each kind in header order.
    for (const auto& [kind, type] : {std::pair{GMIME_ADDRESS_TYPE_TO, RecipientType::To},
                                     std::pair{GMIME_ADDRESS_TYPE_CC, RecipientType::CC},
                                     std::pair{GMIME_ADDRESS_TYPE_BCC, RecipientType::BCC}}) {
        std::vector<MessageMailbox> list;
        collectMailboxes(g_mime_message_get_addresses(message, kind), list);
        for (auto& mailbox : list) content.recipients.emplace_back(std::move(mailbox), type);
    }
    content.sent = localDate(g_mime_message_get_date(message));
    content.received = receivedDate(message);
    if (const char* id = g_mime_message_get_message_id(message)) content.messageId = utf8(id);
    return content;
}

ItemPtr itemFromContent(MessageContent content, const Items& items) {
    // The item of the message class is made first so that the attachments have somewhere to go.
    ItemPtr item = items.add(content.messageClass);
    for (auto& attachment : content.attachments) {
        item->attachments()->addContent(attachment.name, std::move(attachment.content), {}, attachment.type);
    }
    // Only an ordinary note that carried an invitation becomes a meeting request: a second item is
    // added and the first item's attachments are copied into it by file name and content.
    if (content.invitation && content.messageClass == "IPM.Note") {
        ItemPtr request = items.add(std::string("IPM.Schedule.Meeting.Request"));
        for (const auto& attachment : item->attachments()->list()) {
            request->attachments()->addContent(attachment->fileName(), attachment->content());
        }
        item = request;
    }

    item->setStored("Subject", content.subject);
    // Without plain text, the body is the HTML with its tags stripped.
    item->setStored("Body", content.plain.empty() ? textOfHtml(content.html) : content.plain);
    if (!content.html.empty()) item->setStored("HTMLBody", content.html);
    if (content.sender) {
        item->setStored("SenderName", content.sender->name);
        item->setStored("SenderEmailAddress", content.sender->address);
        item->setStored("SenderEmailType", "SMTP");
    }
    for (const auto& [mailbox, type] : content.recipients) {
        item->recipients()->add(AddressData{mailbox.name, mailbox.address, "SMTP"}, type);
    }
    if (content.sent) item->setStored("SentOn", *content.sent);
    // The received time is taken from the Received header, else the sent date, else the current
    // time.
    item->setStored("ReceivedTime", content.received.value_or(content.sent.value_or(win::now())));
    // Every imported item is stored as sent and unread.
    item->setStored("Sent", true);
    item->setStored("UnRead", true);
    if (content.messageId) item->setStored("InternetMessageID", *content.messageId);
    return item;
}

}  // namespace outlook::detail
