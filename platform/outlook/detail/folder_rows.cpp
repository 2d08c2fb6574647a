/*
 * Keeps the folder tree in the folders table. Each row points at its parent (NULL for a root),
 * carries a trimmed, case-folded name_key for the per-parent name check, and a seq that orders
 * siblings. Lookups read rows straight from the database, while default folders and user field
 * types are held in small caches on StoreState. Changes run inside write, and the move, copy and
 * delete of a tree first walk parents with isInside or children with childIds, so a folder never
 * lands inside itself. Copying a tree copies the field definitions, then the items one by one
 * through the item layer.
 */
#include "platform/outlook/detail/store_state.h"

#include "platform/outlook/item.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace outlook::detail {

namespace {

// Reads one row in FolderColumns' order; a NULL parent becomes 0, which isInside takes as the top
// of the tree, and a NULL default_folder leaves defaultFolder unset.
FolderRow readFolder(Statement& statement) {
    FolderRow row;
    row.id = statement.integer(0);
    row.entryId = statement.text(1);
    row.parentId = statement.isNull(2) ? 0 : statement.integer(2);
    row.name = statement.text(3);
    row.itemType = static_cast<ItemType>(statement.integer(4));
    if (!statement.isNull(5)) row.defaultFolder = static_cast<DefaultFolder>(statement.integer(5));
    return row;
}

// Ends with a space so a WHERE clause can be appended directly.
constexpr std::string_view FolderColumns = "SELECT id, entry_id, parent_id, name, item_type, default_folder FROM folders ";

// A name of only whitespace counts as empty, so "  " raises InvalidCall just as "" does.
void checkName(std::string_view name) {
    if (runtime::trim(name).empty()) runtime::raise(runtime::err::InvalidCall, "A folder needs a name.");
}

}  // namespace

// A missing row raises ObjectInvalid, so every caller reading through here, isInside among them,
// fails on a deleted folder.
FolderRow StoreState::folderRow(std::int64_t id) {
    Statement statement = db_.prepare(std::string(FolderColumns) + "WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step()) runtime::raise(runtime::err::ObjectInvalid, "The folder has been deleted.");
    return readFolder(statement);
}

// With several parentless folders, the one with the lowest id is taken as the root.
std::int64_t StoreState::rootId() {
    Statement statement = db_.prepare("SELECT id FROM folders WHERE parent_id IS NULL ORDER BY id LIMIT 1");
    statement.step();
    return statement.integer(0);
}

// Answered from defaultFolders_ after the first lookup; only a found id is cached, so a missing
// default folder is queried again and raises InvalidCall each time.
std::int64_t StoreState::defaultFolderId(DefaultFolder folder) {
    if (const auto known = defaultFolders_.find(folder); known != defaultFolders_.end()) return known->second;
    Statement statement = db_.prepare("SELECT id FROM folders WHERE default_folder = ?");
    statement.bind(1, static_cast<int>(folder));
    if (!statement.step()) runtime::raise(runtime::err::InvalidCall, "There is no such default folder.");
    return defaultFolders_[folder] = statement.integer(0);
}

// Siblings come in seq order, ties broken by id; createFolder and reparentFolder give a folder
// max(seq) + 1, so the latest folder added or moved comes last.
std::vector<std::int64_t> StoreState::childIds(std::int64_t parent) {
    Statement statement = db_.prepare("SELECT id FROM folders WHERE parent_id = ? ORDER BY seq, id");
    statement.bind(1, parent);
    std::vector<std::int64_t> ids;
    while (statement.step()) ids.push_back(statement.integer(0));
    return ids;
}

// Names match on the trimmed, case-folded key, so " Inbox " finds a sibling named "INBOX".
std::optional<std::int64_t> StoreState::childNamed(std::int64_t parent, std::string_view name) {
    Statement statement = db_.prepare("SELECT id FROM folders WHERE parent_id = ? AND name_key = ?");
    statement.bind(1, parent).bind(2, runtime::foldCase(runtime::trim(name)));
    if (!statement.step()) return std::nullopt;
    return statement.integer(0);
}

// The name checks run before the write; the stored name is the trimmed text and name_key its
// folded form.
std::int64_t StoreState::createFolder(std::int64_t parent, std::string_view name, ItemType type) {
    checkName(name);
    const std::string trimmed = runtime::trim(name);
    if (childNamed(parent, trimmed)) {
        runtime::raise(runtime::err::OperationFailed, "Cannot create the folder: " + trimmed + " exists already.");
    }
    return write([&] {
        // seq is one past the largest among the new siblings, or 1 for a parent with no children
        // yet.
        Statement statement = db_.prepare(
            "INSERT INTO folders(entry_id, parent_id, name, name_key, item_type, default_folder, seq) "
            "VALUES (?, ?, ?, ?, ?, NULL, (SELECT coalesce(max(seq), 0) + 1 FROM folders WHERE parent_id = ?))");
        statement.bind(1, newEntryId())
            .bind(2, parent)
            .bind(3, trimmed)
            .bind(4, runtime::foldCase(trimmed))
            .bind(5, static_cast<int>(type))
            .bind(6, parent)
            .run();
        // The new row's id is the value this lambda gives back through write to the caller.
        return db_.lastInsertId();
    });
}

void StoreState::renameFolder(std::int64_t id, std::string_view name) {
    checkName(name);
    const std::string trimmed = runtime::trim(name);
    const FolderRow row = folderRow(id);
    // A match on the folder itself is allowed, so renaming "Inbox" to "INBOX" only changes its
    // case.
    if (auto same = childNamed(row.parentId, trimmed); same && *same != id) {
        runtime::raise(runtime::err::OperationFailed, "Cannot rename the folder: " + trimmed + " exists already.");
    }
    write([&] {
        Statement statement = db_.prepare("UPDATE folders SET name = ?, name_key = ? WHERE id = ?");
        statement.bind(1, trimmed).bind(2, runtime::foldCase(trimmed)).bind(3, id).run();
    });
}

// Walks from folder up through the parent ids until 0 and is true when ancestor is met, so a
// folder counts as inside itself; a missing folder on the way raises through folderRow.
bool StoreState::isInside(std::int64_t folder, std::int64_t ancestor) {
    for (std::int64_t at = folder; at != 0; at = folderRow(at).parentId) {
        if (at == ancestor) return true;
    }
    return false;
}

void StoreState::reparentFolder(std::int64_t id, std::int64_t parent) {
    const FolderRow row = folderRow(id);
    // Example: moving A into its child B walks B, then A, and raises; moving A onto A raises the
    // same way.
    if (isInside(parent, id)) runtime::raise(runtime::err::OperationFailed, "Cannot move a folder into itself.");
    if (childNamed(parent, row.name)) {
        runtime::raise(runtime::err::OperationFailed, "Cannot move the folder: " + row.name + " exists there already.");
    }
    write([&] {
        // The moved folder goes after the new parent's existing children in seq order.
        Statement statement = db_.prepare(
            "UPDATE folders SET parent_id = ?, seq = (SELECT coalesce(max(seq), 0) + 1 FROM folders "
            "WHERE parent_id = ?) WHERE id = ?");
        statement.bind(1, parent).bind(2, parent).bind(3, id).run();
    });
}

void StoreState::deleteFolderTree(std::int64_t id) {
    write([&] {
    // Collects the whole subtree with a stack of pending ids, and each folder enters all after its
    // parent; A over B over C gives all = A, B, C, so the reverse loop deletes C, B, A.
    std::vector<std::int64_t> pending{id};
    std::vector<std::int64_t> all;
    while (!pending.empty()) {
        const std::int64_t at = pending.back();
        pending.pop_back();
        all.push_back(at);
        for (std::int64_t child : childIds(at)) pending.push_back(child);
    }
    // Children first, so no folder is left pointing at a deleted parent.
    for (auto at = all.rbegin(); at != all.rend(); ++at) {
        // A folder's items are deleted before the folder row itself.
        Statement items = db_.prepare("DELETE FROM items WHERE folder_id = ?");
        items.bind(1, *at).run();
        // Empties the cache that fieldType fills, so its next lookups go back to the table.
        knownFields_.clear();
        Statement folder = db_.prepare("DELETE FROM folders WHERE id = ?");
        folder.bind(1, *at).run();
    }
    });
}

std::int64_t StoreState::copyFolderTree(std::int64_t id, std::int64_t parent) {
    // Checked first, so a parent that is id or lies below it raises before anything is created.
    if (isInside(parent, id)) runtime::raise(runtime::err::OperationFailed, "Cannot copy a folder into itself.");
    const FolderRow row = folderRow(id);
    // createFolder raises OperationFailed when parent already holds a folder of this name, which
    // stops the copy before any item is copied.
    const std::int64_t copy = createFolder(parent, row.name, row.itemType);
    {
        // The copy gets the source's user field definitions, so conditions on those fields still
        // resolve through fieldType in the new folder.
        Statement fields = db_.prepare(
            "INSERT INTO folder_fields(folder_id, name_key, name, type) "
            "SELECT ?, name_key, name, type FROM folder_fields WHERE folder_id = ?");
        fields.bind(1, copy).bind(2, id).run();
    }
    // One item at a time, so a large folder never sits in memory whole.
    std::int64_t lastSeq = -1;
    // Pages through the items by seq: each pass asks for the single next item after lastSeq, and
    // -1 lies below every seq.
    for (;;) {
        std::int64_t itemId = 0;
        {
            Statement next =
                db_.prepare("SELECT id, seq FROM items WHERE folder_id = ? AND seq > ? ORDER BY seq LIMIT 1");
            next.bind(1, id).bind(2, lastSeq);
            if (!next.step()) break;
            itemId = next.integer(0);
            lastSeq = next.integer(1);
        }
        // As the mail client's folder copy: an item it cannot read stays out of the copy, which
        // comes up short instead of failing as a whole.
        try {
            // An item whose check raises is skipped; lastSeq has already moved past it, so the
            // loop goes on to the next one.
            faults().checkItem(itemId);
        } catch (const runtime::RuntimeError&) {
            continue;
        }
        // The duplicate is made from the original through the item layer and then moved into the
        // new folder.
        ItemPtr original = item(itemId);
        ItemPtr duplicate = original->copy();
        duplicate->move(folder(copy));
    }
    // Subfolders are copied after the items, recursively under the new folder; since parent lies
    // outside id, the new folder is never among id's children and the recursion ends.
    for (std::int64_t child : childIds(id)) copyFolderTree(child, copy);
    return copy;
}

// The entry id is trimmed before matching; an unknown one gives nullopt.
std::optional<std::int64_t> StoreState::folderIdOf(std::string_view entryId) {
    Statement statement = db_.prepare("SELECT id FROM folders WHERE entry_id = ?");
    statement.bind(1, runtime::trim(entryId));
    if (!statement.step()) return std::nullopt;
    return statement.integer(0);
}

std::optional<UserPropertyType> StoreState::fieldType(std::int64_t folderId, std::string_view name) {
    // The cache is dropped whenever dataVersion_ has moved on since it was filled.
    if (knownFieldsVersion_ != dataVersion_) {
        knownFields_.clear();
        knownFieldsVersion_ = dataVersion_;
    }
    // The key is the folder plus the trimmed, folded name, so "Due " and "due" share one entry.
    std::pair<std::int64_t, std::string> key{folderId, runtime::foldCase(runtime::trim(name))};
    if (const auto known = knownFields_.find(key); known != knownFields_.end()) return known->second;
    Statement statement = db_.prepare("SELECT type FROM folder_fields WHERE folder_id = ? AND name_key = ?");
    statement.bind(1, folderId).bind(2, key.second);
    // Only found types are cached; an unknown name is looked up again on each call.
    if (!statement.step()) return std::nullopt;
    const auto type = static_cast<UserPropertyType>(statement.integer(0));
    knownFields_.emplace(std::move(key), type);
    return type;
}

void StoreState::addField(std::int64_t folderId, std::string_view name, UserPropertyType type) {
    // A name already defined keeps its first type: a second addField with another type does
    // nothing.
    if (fieldType(folderId, name)) return;
    write([&] {
        Statement statement =
            db_.prepare("INSERT OR IGNORE INTO folder_fields(folder_id, name_key, name, type) VALUES (?, ?, ?, ?)");
        statement.bind(1, folderId)
            .bind(2, runtime::foldCase(runtime::trim(name)))
            .bind(3, runtime::trim(name))
            .bind(4, static_cast<int>(type))
            .run();
    });
}

}  // namespace outlook::detail
