/*
 * Lists a mailbox's folders and looks one up by name or path. folderTree walks the folders depth
 * first, sorting the children of each parent by name without regard to case, and records each
 * folder with its slash-joined path and depth. requireFolder first asks findFolder; only when that
 * finds nothing does it build the whole tree. It then throws a UserError that names the closest
 * folder's path, or else lists the folders of the mailbox root.
 */
#include "apps/qm/folder_tree.h"

#include "apps/qm/suggestion/suggestion.h"
#include "apps/qm/options.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/folder_path.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/text.h"

#include <algorithm>
#include <functional>

namespace qm {

std::vector<FolderEntry> folderTree(const outlook::Namespace& store) {
    std::vector<FolderEntry> entries;
    // The walk is held in a std::function so that the lambda can call itself.
    std::function<void(const outlook::FolderPtr&, const std::string&, std::size_t)> visit =
        [&](const outlook::FolderPtr& parent, const std::string& prefix, std::size_t depth) {
            const auto children = parent->folders();
            std::vector<outlook::FolderPtr> folders;
            // The folder collection is counted from 1.
            for (std::size_t i = 1; i <= children->count(); ++i) folders.push_back(children->item(i));
            // A stable sort keeps the store's order for names that are equal apart from case.
            std::ranges::stable_sort(folders, [](const outlook::FolderPtr& a, const outlook::FolderPtr& b) {
                return runtime::compareNoCase(a->name(), b->name()) < 0;
            });
            for (const outlook::FolderPtr& folder : folders) {
                const std::string path = prefix + folder->name();
                entries.push_back({.folder = folder, .path = path, .depth = depth});
                // The children of "Inbox" get paths such as "Inbox/Projects" and depth 1.
                visit(folder, path + "/", depth + 1);
            }
        };
    visit(store.root(), "", 0);
    return entries;
}

outlook::FolderPtr requireFolder(const outlook::Namespace& store, const std::string& nameOrPath) {
    if (outlook::FolderPtr folder = outlook::findFolder(store, nameOrPath)) return folder;
    const auto tree = folderTree(store);
    // A path is compared with paths, a plain name with names; either way the path is offered.
    const bool path = nameOrPath.find_first_of("/\\") != std::string::npos;
    std::vector<std::string> candidates;
    for (const auto& entry : tree) candidates.push_back(path ? entry.path : entry.folder->name());
    const std::string refusal = "there is no folder " + nameOrPath;
    if (const auto meant = closestName(nameOrPath, candidates)) {
        // candidates lines up index by index with tree, so a match leads back to its path; if
        // several folders have the name, the first in tree order is offered.
        for (std::size_t i = 0; i < tree.size(); ++i) {
            if (candidates[i] == *meant) throw UserError(refusal + "; did you mean " + tree[i].path + "?");
        }
    }
    std::string names;
    for (const auto& entry : tree) {
        // Only depth-0 folders are listed, joined by commas.
        if (entry.depth == 0) names += (names.empty() ? "" : ", ") + entry.path;
    }
    throw UserError(refusal + "; the mailbox's folders are " + names + " (qm folders shows the whole tree)");
}

}  // namespace qm
