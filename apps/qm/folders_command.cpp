/*
 * Implements qm folders: it finds the installation and profile, makes that installation the
 * current one, opens the profile's mailbox and walks it with folderTree. Each folder is shown with
 * its item count, either as a JSON array or as a two-column table indented by depth. The --json
 * flag is stored in a request that the callback shares.
 */
#include "apps/qm/commands.h"
#include "apps/qm/folder_tree.h"
#include "apps/qm/listing/text_table.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/win/installation.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace qm {

namespace {

struct FoldersRequest {
    bool json = false;
};

void runFolders(const FoldersRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    auto ns = outlook::Namespace::openProfile(installed.profile);
    const auto tree = folderTree(*ns);

    if (request.json) {
        // A plain nlohmann::json object keeps its keys sorted, so they come out as Depth, Items,
        // Name, Path.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& entry : tree) {
            list.push_back({{"Path", entry.path}, {"Name", entry.folder->name()}, {"Depth", entry.depth},
                            {"Items", entry.folder->items()->count()}});
        }
        std::cout << list.dump(2) << "\n";
        return;
    }
    std::vector<std::vector<std::string>> rows;
    for (const auto& entry : tree) {
        // Each level of depth indents the name by two spaces, so a folder at depth 2 gets four.
        rows.push_back({std::string(2 * entry.depth, ' ') + printable(entry.folder->name()),
                        std::to_string(entry.folder->items()->count())});
    }
    static const std::vector<TableColumn> columns{
        {.header = "Folder", .align = Align::Left, .widest = 0, .shrinks = false},
        {.header = "Items", .align = Align::Right, .widest = 0, .shrinks = false},
    };
    // No width is passed here, unlike the listings that give lineWidth().
    for (const auto& line : tableLines(columns, rows)) std::cout << line << "\n";
}

}  // namespace

void defineFoldersCommand(CLI::App& command, const GlobalOptions& options) {
    // The request lives in a shared_ptr so the flag's storage lasts until the callback runs.
    auto request = std::make_shared<FoldersRequest>();
    command.add_flag("--json", request->json,
                     "One JSON array with one object per folder: Path (as qm items takes it), Name, Depth, Items");
    command.callback([request, &options] { runFolders(*request, options); });
}

}  // namespace qm
