#pragma once
// What kind of item a message class stands for, and the numbers that go with each kind.

#include "platform/outlook/constants.h"

#include <string>
#include <string_view>

namespace outlook {

enum class ItemKind { Mail, Appointment, Contact, Task, Journal, Note, Post, DistributionList, MeetingRequest, Report };

// By the message class's leading components, without regard to case: "IPM.Contact.Quillmark
// Account" is a contact, "REPORT.IPM.Note.NDR" a report; anything unknown is a mail.
ItemKind kindOfMessageClass(std::string_view messageClass);
std::string defaultMessageClass(ItemKind kind);
ObjectClass objectClassOf(ItemKind kind);
ItemKind kindOfItemType(ItemType type);
ItemType itemTypeOf(ItemKind kind);
// The item type of the items a default folder holds (Folders.Add takes a default folder number).
ItemType itemTypeOfDefaultFolder(DefaultFolder folder);
// The type name a caller tests: "MailItem", "ContactItem", ...
std::string typeNameOf(ItemKind kind);

}  // namespace outlook
