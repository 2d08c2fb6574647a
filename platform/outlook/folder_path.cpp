/*
 * Resolves a folder from user text against a namespace's folder tree. Text holding a slash or
 * backslash is split into trimmed parts and walked down from the root, after dropping a leading
 * part that equals the root's name (ignoring case). A plain name is searched breadth-first over
 * the whole tree. findOrCreateFolder tries findFolder first and then creates what is missing, so
 * both share the same parsing and root handling.
 */
#include "platform/outlook/folder_path.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <deque>
#include <string>
#include <vector>

namespace outlook {

namespace {

// Either separator splits, and each part is trimmed, with empty parts dropped: "/Inbox//Projects/"
// gives {"Inbox", "Projects"}, and text made only of separators gives no parts.
std::vector<std::string> partsOf(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!runtime::trim(current).empty()) parts.push_back(runtime::trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!runtime::trim(current).empty()) parts.push_back(runtime::trim(current));
    return parts;
}

bool isPath(std::string_view text) { return text.find_first_of("/\\") != std::string_view::npos; }

// The parts after the root's own name, when the path starts with it.
std::vector<std::string> partsBelowRoot(const Namespace& ns, std::string_view path) {
    auto parts = partsOf(path);
    // A single part is kept even when it matches the root's name, so a lone root-named part is
    // still searched for as a child of the root.
    if (parts.size() > 1 && runtime::equalsNoCase(parts.front(), ns.root()->name())) parts.erase(parts.begin());
    return parts;
}

// Breadth-first, so every child of a folder is tried by name before any grandchild and the match
// nearest the root wins. The root itself is never a match. Children are numbered from 1.
FolderPtr findAnywhere(const Namespace& ns, std::string_view name) {
    std::deque<FolderPtr> pending{ns.root()};
    while (!pending.empty()) {
        FolderPtr at = pending.front();
        pending.pop_front();
        const auto children = at->folders();
        if (FolderPtr found = children->find(name)) return found;
        for (std::size_t i = 1; i <= children->count(); ++i) pending.push_back(children->item(i));
    }
    return nullptr;
}

}  // namespace

FolderPtr findFolder(const Namespace& ns, std::string_view nameOrPath) {
    // Blank text yields nullptr instead of a search.
    if (!isPath(nameOrPath)) return runtime::trim(nameOrPath).empty() ? nullptr : findAnywhere(ns, runtime::trim(nameOrPath));
    FolderPtr at = ns.root();
    // A path with no parts left returns the root itself.
    for (const auto& part : partsBelowRoot(ns, nameOrPath)) {
        at = at->folders()->find(part);
        if (!at) return nullptr;
    }
    return at;
}

FolderPtr findOrCreateFolder(const Namespace& ns, std::string_view nameOrPath, DefaultFolder home) {
    if (FolderPtr found = findFolder(ns, nameOrPath)) return found;
    if (runtime::trim(nameOrPath).empty()) runtime::raise(runtime::err::InvalidCall, "A folder needs a name.");
    if (!isPath(nameOrPath)) return ns.getDefaultFolder(home)->folders()->add(runtime::trim(nameOrPath), home);
    FolderPtr at = ns.root();
    for (const auto& part : partsBelowRoot(ns, nameOrPath)) {
        FolderPtr next = at->folders()->find(part);
        // A missing part is created under the last folder reached and is passed home, and later
        // parts go beneath it.
        at = next ? next : at->folders()->add(part, home);
    }
    return at;
}

}  // namespace outlook
