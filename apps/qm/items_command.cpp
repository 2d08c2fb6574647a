#include "apps/qm/commands.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/folder_path.h"
#include "platform/outlook/import/item_json.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/win/installation.h"

#include <iostream>
#include <memory>
#include <string>

namespace qm {

namespace {

struct ItemsRequest {
    std::string folder;
    bool json = false;
};

std::string plainValue(const nlohmann::json& value) {
    return printable(value.is_string() ? value.get<std::string>() : value.dump());
}

// One item as lines of "Name: value", its user properties, attachments and recipients after.
void printItem(std::size_t number, const nlohmann::json& item) {
    std::cout << number << ". " << plainValue(item["MessageClass"]) << "  " << plainValue(item["Subject"]) << "\n";
    for (const auto& [name, value] : item.items()) {
        if (value.is_object() || value.is_array() || name == "MessageClass" || name == "Subject") continue;
        std::cout << "   " << name << ": " << plainValue(value) << "\n";
    }
    for (const auto& [name, value] : item["UserProperties"].items()) {
        std::cout << "   User property " << printable(name) << ": " << plainValue(value) << "\n";
    }
    for (const auto& attachment : item["Attachments"]) {
        std::cout << "   Attachment: " << plainValue(attachment["FileName"]) << " (" << attachment["Size"] << " bytes)\n";
    }
    for (const auto& recipient : item["Recipients"]) {
        const int type = recipient.value("Type", 1);
        std::cout << "   " << (type == 2 ? "CC" : type == 3 ? "BCC" : "To") << ": " << plainValue(recipient["Name"]);
        if (!recipient.value("Address", "").empty()) std::cout << " <" << plainValue(recipient["Address"]) << ">";
        std::cout << "\n";
    }
}

void runItems(const ItemsRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    auto ns = outlook::Namespace::openProfile(installed.profile);
    const outlook::FolderPtr folder = outlook::findFolder(*ns, request.folder);
    if (!folder) throw UserError("there is no folder " + request.folder);

    // One item in memory at a time, however large the folder.
    std::size_t number = 0;
    if (request.json) std::cout << "[";
    folder->items()->forEach([&](const outlook::ItemPtr& item) {
        const nlohmann::json object = outlook::itemToJson(*item);
        ++number;
        if (request.json) std::cout << (number > 1 ? ",\n" : "\n") << object.dump(2);
        else printItem(number, object);
    });
    if (request.json) std::cout << (number > 0 ? "\n]\n" : "]\n");
    else std::cout << folder->folderPath() << ": " << number << (number == 1 ? " item" : " items") << "\n";
}

}  // namespace

void defineItemsCommand(CLI::App& command, const GlobalOptions& options) {
    auto request = std::make_shared<ItemsRequest>();
    command.add_option("FOLDER", request->folder, "Folder by name or path from the mailbox root (Inbox/Projects)")
        ->required();
    command.add_flag("--json", request->json, "One JSON array with one object per item");
    command.callback([request, &options] { runItems(*request, options); });
}

}  // namespace qm
