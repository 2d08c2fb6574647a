/*
 * Lists the items of one folder for `qm items`. defineItemsCommand fills a shared ItemsRequest,
 * and its callback hands it to runItems, which opens the installation's profile, finds the folder
 * and walks its items one at a time. Each item is written out in one of three ways: as an element
 * of a single JSON array, as "Name: value" lines taken from its JSON form, or as a short row of
 * date, sender, title and marks. Short rows are gathered and printed as one table after the walk,
 * because the column widths depend on every row, and a line with the folder's path and item count
 * follows.
 */
#include "apps/qm/commands.h"
#include "apps/qm/counted.h"
#include "apps/qm/folder_tree.h"
#include "apps/qm/listing/item_marks.h"
#include "apps/qm/listing/line_width.h"
#include "apps/qm/listing/text_table.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"

#include "common/mail_marks.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/import/item_json.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/property_catalog.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/win/installation.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace qm {

namespace {

// The options of one run, filled by CLI11 while it parses. When both flags are given, json wins
// because runItems checks it first.
struct ItemsRequest {
    std::string folder;
    bool full = false;
    bool json = false;
};

// A string passes as it is, and any other JSON value passes as its compact dump (42 gives "42",
// null gives "null"); both go through printable.
std::string plainValue(const nlohmann::json& value) {
    return printable(value.is_string() ? value.get<std::string>() : value.dump());
}

// One item as lines of "Name: value", its user properties, attachments and recipients after.
void printItem(std::size_t number, const nlohmann::json& item) {
    std::cout << number << ". " << plainValue(item["MessageClass"]) << "  " << plainValue(item["Subject"]) << "\n";
    // Only scalar properties go here. Objects and arrays (user properties, attachments,
    // recipients) get their own lines below, and the two already on the header line are skipped.
    for (const auto& [name, value] : item.items()) {
        if (value.is_object() || value.is_array() || name == "MessageClass" || name == "Subject") continue;
        // The recipient lines below say the same with each address.
        if (name == "To" || name == "CC" || name == "BCC") continue;
        std::cout << "   " << name << ": " << plainValue(value) << "\n";
    }
    for (const auto& [name, value] : item["UserProperties"].items()) {
        std::cout << "   User property " << printable(name) << ": " << plainValue(value) << "\n";
    }
    for (const auto& attachment : item["Attachments"]) {
        // Size is streamed as JSON as it stands, not through printable.
        std::cout << "   Attachment: " << plainValue(attachment["FileName"]) << " (" << attachment["Size"] << " bytes)\n";
    }
    // Type 2 prints as CC, 3 as BCC, and anything else, including a missing Type (default 1), as
    // To. The address follows in angle brackets only when it is present and differs from the name.
    for (const auto& recipient : item["Recipients"]) {
        const int type = recipient.value("Type", 1);
        const std::string name = recipient.value("Name", "");
        const std::string address = recipient.value("Address", "");
        std::cout << "   " << (type == 2 ? "CC" : type == 3 ? "BCC" : "To") << ": " << printable(name);
        if (!address.empty() && address != name) std::cout << " <" << printable(address) << ">";
        std::cout << "\n";
    }
}

// The value of a standard property the item's kind has and the item holds, else Empty.
runtime::Variant heldValue(const outlook::Item& item, std::string_view name) {
    // The catalog is asked for the item's kind first, so a property that kind lacks gives Empty
    // without isSet or get ever being called.
    if (!outlook::findStandardProperty(item.kind(), name) || !item.isSet(name)) return {};
    return item.get(name);
}

// When it arrived, or for a mail that went out, when it went.
std::string dateOf(const outlook::Item& item) {
    // ReceivedTime is tried first, and only a value of Date kind counts. An item holding neither
    // gives "".
    for (std::string_view name : {"ReceivedTime", "SentOn"}) {
        const runtime::Variant value = heldValue(item, name);
        if (value.kind() == runtime::VariantKind::Date) return runtime::generalDate(value.asDate());
    }
    return {};
}

std::string senderOf(const outlook::Item& item) {
    const std::string name = runtime::toText(heldValue(item, "SenderName"));
    // An empty or unset name falls back to the sender's address.
    return name.empty() ? runtime::toText(heldValue(item, "SenderEmailAddress")) : name;
}

// What a person calls the item: its subject, or for a contact or a list without one its name.
std::string titleOf(const outlook::Item& item) {
    // A note's subject is never set: the client shows the first line of its text.
    if (item.kind() == outlook::ItemKind::Note) return item.text("Subject");
    // The first non-empty text in this order wins. A contact without a Subject gives its FullName,
    // and a distribution list can reach DLName.
    for (std::string_view name : {"Subject", "FullName", "FileAs", "CompanyName", "DLName"}) {
        if (std::string title = runtime::toText(heldValue(item, name)); !title.empty()) return title;
    }
    return {};
}

std::string marksOf(const outlook::Item& item) {
    if (item.kind() == outlook::ItemKind::Note) return {};
    const auto properties = item.userProperties();
    // Each mark is read as text, empty when the property is absent, and describeMarks turns the
    // three into words.
    return describeMarks({.processed = runtime::toText(properties->value(common::mark::Processed)),
                          .processLater = runtime::toText(properties->value(common::mark::ProcessLater)),
                          .mailCode = runtime::toText(properties->value(common::mark::MailCode))});
}

std::vector<std::string> shortLine(const outlook::Item& item) {
    // The fields follow the table's column order: Date, From, Subject, Marks.
    return {printable(dateOf(item)), printable(senderOf(item)), printable(titleOf(item)),
            printable(marksOf(item))};
}

void printShortLines(const std::vector<std::vector<std::string>>& rows) {
    // Only Subject is marked to shrink when the rows exceed lineWidth(), and From carries a widest
    // of 24.
    static const std::vector<TableColumn> columns{
        {.header = "Date", .align = Align::Left, .widest = 0, .shrinks = false},
        {.header = "From", .align = Align::Left, .widest = 24, .shrinks = false},
        {.header = "Subject", .align = Align::Left, .widest = 0, .shrinks = true},
        {.header = "Marks", .align = Align::Left, .widest = 0, .shrinks = false},
    };
    for (const auto& line : tableLines(columns, rows, lineWidth())) std::cout << line << "\n";
}

void runItems(const ItemsRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    auto ns = outlook::Namespace::openProfile(installed.profile);
    const outlook::FolderPtr folder = requireFolder(*ns, request.folder);

    // One item in memory at a time, however large the folder; the short lines keep only their
    // words, to align the columns.
    std::size_t number = 0;
    std::vector<std::vector<std::string>> rows;
    // The bracket goes out before the walk so that each item can be written as soon as it is read.
    // The first item is preceded only by a newline, every later one by ",\n".
    if (request.json) std::cout << "[";
    folder->items()->forEach([&](const outlook::ItemPtr& item) {
        ++number;
        if (request.json) std::cout << (number > 1 ? ",\n" : "\n") << outlook::itemToJson(*item).dump(2);
        else if (request.full) printItem(number, outlook::itemToJson(*item));
        else rows.push_back(shortLine(*item));
    });
    if (request.json) {
        // An empty folder prints "[]". No count line follows in JSON mode, so the output stays one
        // JSON document.
        std::cout << (number > 0 ? "\n]\n" : "]\n");
        return;
    }
    // The table is printed only when there were items, but the count line is always printed.
    if (!rows.empty()) printShortLines(rows);
    std::cout << printable(folder->folderPath()) << ": " << counted(number, "item", "items") << "\n";
}

}  // namespace

void defineItemsCommand(CLI::App& command, const GlobalOptions& options) {
    // The request is shared with the callback, which runs after this function has returned.
    // options is captured by reference and must outlive the app.
    auto request = std::make_shared<ItemsRequest>();
    command.add_option("FOLDER", request->folder, "Folder by name or path from the mailbox root (Inbox/Projects)")
        ->required();
    command.add_flag("--full", request->full, "Every property of each item, its body, recipients and attachments");
    command.add_flag("--json", request->json,
                     "One JSON array with one object per item, every property as --full shows it and as qm import "
                     "items reads it; dates in ISO 8601 (local time)");
    command.callback([request, &options] { runItems(*request, options); });
}

}  // namespace qm
