/*
 * Maps message classes to item kinds, and each kind to its default message class, object class,
 * item type and type name. One table holds a row per kind. The lookups by kind or by item type
 * scan that table and raise InvalidCall when nothing matches. Message classes are told apart
 * separately, by trimmed, case-folded prefixes, so the table's classes serve only as the default
 * class of each kind.
 */
#include "platform/outlook/item_kind.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <array>
#include <utility>

namespace outlook {

namespace {

struct KindInfo {
    ItemKind kind;
    std::string_view messageClass;
    ObjectClass objectClass;
    ItemType itemType;
    std::string_view typeName;
};

// kindOfItemType returns the first row with the wanted item type. Meeting requests and reports
// share ItemType::Mail with mails, so ItemType::Mail always yields ItemKind::Mail, because the
// mail row comes first.
constexpr std::array<KindInfo, 10> kinds{{
    {ItemKind::Mail, "IPM.Note", ObjectClass::Mail, ItemType::Mail, "MailItem"},
    {ItemKind::Appointment, "IPM.Appointment", ObjectClass::Appointment, ItemType::Appointment, "AppointmentItem"},
    {ItemKind::Contact, "IPM.Contact", ObjectClass::Contact, ItemType::Contact, "ContactItem"},
    {ItemKind::Task, "IPM.Task", ObjectClass::Task, ItemType::Task, "TaskItem"},
    {ItemKind::Journal, "IPM.Activity", ObjectClass::Journal, ItemType::Journal, "JournalItem"},
    {ItemKind::Note, "IPM.StickyNote", ObjectClass::Note, ItemType::Note, "NoteItem"},
    {ItemKind::Post, "IPM.Post", ObjectClass::Post, ItemType::Post, "PostItem"},
    {ItemKind::DistributionList, "IPM.DistList", ObjectClass::DistributionList, ItemType::DistributionList,
     "DistListItem"},
    {ItemKind::MeetingRequest, "IPM.Schedule.Meeting.Request", ObjectClass::MeetingRequest, ItemType::Mail,
     "MeetingItem"},
    {ItemKind::Report, "REPORT.IPM.Note.NDR", ObjectClass::Report, ItemType::Mail, "ReportItem"},
}};

const KindInfo& infoOf(ItemKind kind) {
    for (const auto& info : kinds) {
        if (info.kind == kind) return info;
    }
    runtime::raise(runtime::err::InvalidCall);
}

// Whether the class is the prefix or the prefix followed by more components.
bool hasPrefix(std::string_view folded, std::string_view prefix) {
    // A prefix must end at a component boundary. "ipm.contact.x" is a contact because the
    // character after the prefix is '.'. "ipm.taskforce" is not a task, because folded[8] is 'f',
    // so it falls through to Mail.
    return folded.starts_with(prefix) && (folded.size() == prefix.size() || folded[prefix.size()] == '.');
}

}  // namespace

ItemKind kindOfMessageClass(std::string_view messageClass) {
    const std::string folded = runtime::foldCase(runtime::trim(messageClass));
    // Tested with starts_with, not hasPrefix, so a bare "report" with no dot does not match here
    // and ends up as Mail.
    if (folded.starts_with("report.")) return ItemKind::Report;
    // Checked before the table, so any class under "ipm.schedule.meeting" is a meeting request,
    // including the default "ipm.schedule.meeting.request".
    if (hasPrefix(folded, "ipm.schedule.meeting")) return ItemKind::MeetingRequest;
    static constexpr std::array<std::pair<std::string_view, ItemKind>, 8> prefixes{{
        {"ipm.contact", ItemKind::Contact},
        {"ipm.appointment", ItemKind::Appointment},
        {"ipm.task", ItemKind::Task},
        {"ipm.activity", ItemKind::Journal},
        {"ipm.stickynote", ItemKind::Note},
        {"ipm.post", ItemKind::Post},
        {"ipm.distlist", ItemKind::DistributionList},
        {"ipm.note", ItemKind::Mail},
    }};
    for (const auto& [prefix, kind] : prefixes) {
        if (hasPrefix(folded, prefix)) return kind;
    }
    // Empty, unknown or partial classes become Mail; "ipm" alone is an example.
    return ItemKind::Mail;
}

std::string defaultMessageClass(ItemKind kind) { return std::string(infoOf(kind).messageClass); }

ObjectClass objectClassOf(ItemKind kind) { return infoOf(kind).objectClass; }

ItemKind kindOfItemType(ItemType type) {
    for (const auto& info : kinds) {
        if (info.itemType == type) return info.kind;
    }
    runtime::raise(runtime::err::InvalidCall);
}

ItemType itemTypeOf(ItemKind kind) { return infoOf(kind).itemType; }

ItemType itemTypeOfDefaultFolder(DefaultFolder folder) {
    switch (folder) {
    case DefaultFolder::Calendar: return ItemType::Appointment;
    case DefaultFolder::Contacts: return ItemType::Contact;
    case DefaultFolder::Journal: return ItemType::Journal;
    case DefaultFolder::Notes: return ItemType::Note;
    case DefaultFolder::Tasks: return ItemType::Task;
    case DefaultFolder::DeletedItems:
    case DefaultFolder::Outbox:
    case DefaultFolder::SentItems:
    case DefaultFolder::Inbox:
    case DefaultFolder::Drafts: return ItemType::Mail;
    }
    // Reached only for a value outside the listed enumerators, since every named one returns.
    runtime::raise(runtime::err::InvalidCall);
}

std::string typeNameOf(ItemKind kind) { return std::string(infoOf(kind).typeName); }

}  // namespace outlook
