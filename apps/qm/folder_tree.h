#pragma once
// The folders of a profile's mailbox as a person names them to qm: every folder with the path
// `qm items` takes ("Inbox/Projects"), and a folder looked up by that name or path.

#include "platform/outlook/forward.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qm {

struct FolderEntry {
    outlook::FolderPtr folder;
    std::string path;   // from the mailbox root, "/" between the names
    std::size_t depth;  // 0 for a folder of the mailbox root
};

// Every folder below the mailbox root, each before its subfolders, folders of one parent by name
// as the folder list shows them.
std::vector<FolderEntry> folderTree(const outlook::Namespace& store);

// The folder named; raises UserError naming the folder meant when one is a slip of the hand away,
// else the folders of the mailbox root.
outlook::FolderPtr requireFolder(const outlook::Namespace& store, const std::string& nameOrPath);

}  // namespace qm
