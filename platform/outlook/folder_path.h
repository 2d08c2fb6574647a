#pragma once
// Folders named the way a person names them: "Inbox", "Quillmark Accounts", or a path from the
// mailbox root ("Inbox/Projects", "\Personal Folders\Inbox\Projects"), without regard to case.

#include "platform/outlook/constants.h"
#include "platform/outlook/forward.h"

#include <string_view>

namespace outlook {

// A path is followed from the root; a plain name is looked for among the root's folders, then
// anywhere in the mailbox, nearer ones first. nullptr when there is none.
FolderPtr findFolder(const Namespace& ns, std::string_view nameOrPath);

// As findFolder, creating what is missing: the rest of a path, or a plain name as a subfolder
// of the default folder given; a new folder holds that default folder's items.
FolderPtr findOrCreateFolder(const Namespace& ns, std::string_view nameOrPath, DefaultFolder home);

}  // namespace outlook
