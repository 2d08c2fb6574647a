#pragma once
// The numbers of the mail client's object model, as callers pass and test them.

namespace outlook {

// GetDefaultFolder and Folders.Add take these.
enum class DefaultFolder {
    DeletedItems = 3,
    Outbox = 4,
    SentItems = 5,
    Inbox = 6,
    Calendar = 9,
    Contacts = 10,
    Journal = 11,
    Notes = 12,
    Tasks = 13,
    Drafts = 16,
};

// A folder's DefaultItemType and CreateItem's argument.
enum class ItemType {
    Mail = 0,
    Appointment = 1,
    Contact = 2,
    Task = 3,
    Journal = 4,
    Note = 5,
    Post = 6,
    DistributionList = 7,
};

// An item's Class.
enum class ObjectClass {
    Appointment = 26,
    Contact = 40,
    Journal = 42,
    Mail = 43,
    Note = 44,
    Post = 45,
    Report = 46,
    Task = 48,
    MeetingRequest = 53,
    DistributionList = 69,
};

// UserProperties.Add's type.
enum class UserPropertyType {
    Text = 1,
    Number = 3,
    DateTime = 5,
    YesNo = 6,
    Duration = 7,
    Keywords = 11,
    Percent = 12,
    Currency = 14,
    Formula = 18,
    Combination = 19,
    Integer = 20,
};

enum class AttachmentType { ByValue = 1, ByReference = 4, EmbeddedItem = 5, OLE = 6 };

enum class RecipientType { Originator = 0, To = 1, CC = 2, BCC = 3 };

// A recipient's or address entry's DisplayType.
enum class DisplayType { User = 0, DistributionList = 1 };

enum class ActionShowOn { DontShow = 0, Menu = 1, MenuAndToolbar = 2 };

// Item Close's argument.
enum class CloseMode { Save = 0, Discard = 1, PromptForSave = 2 };

}  // namespace outlook
