/*
 * Gives every object of one opened store its shared state: the constructor opens the connection,
 * builds or upgrades the schema inside one write transaction, seeds a new file and prunes the
 * change journal. Writes go through write(), which either joins an outer write, opens its own
 * transaction, or, while a Batch is open, runs as a savepoint inside the batch's shared
 * transaction. Live folders and collections are kept as weak pointers keyed by row id, so every
 * request for one id gives the same object while anyone holds it. Changes reach other processes
 * through the journal table, which pollChanges reads back as events; LateSync switches commits to
 * unsynced mode until the last one ends.
 */
#include "platform/outlook/detail/store_state.h"

#include "platform/outlook/detail/store_schema.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/runtime/error.h"

#include <array>
#include <cstdio>
#include <random>

namespace outlook::detail {

namespace {

// The prune keeps the newest ten thousand sequence numbers: with a largest seq of 25000 it deletes
// seq 15000 and below. On an empty journal max(seq) is NULL, so the comparison matches nothing.
constexpr std::int64_t JournalKept = 10'000;

struct DefaultFolderEntry {
    DefaultFolder number;
    std::string_view name;
};

// Created in this order under the root folder, each then marked with its number in the unique
// default_folder column.
constexpr std::array<DefaultFolderEntry, 10> defaultFolders{{
    {DefaultFolder::DeletedItems, "Deleted Items"},
    {DefaultFolder::Outbox, "Outbox"},
    {DefaultFolder::SentItems, "Sent Items"},
    {DefaultFolder::Inbox, "Inbox"},
    {DefaultFolder::Calendar, "Calendar"},
    {DefaultFolder::Contacts, "Contacts"},
    {DefaultFolder::Journal, "Journal"},
    {DefaultFolder::Notes, "Notes"},
    {DefaultFolder::Tasks, "Tasks"},
    {DefaultFolder::Drafts, "Drafts"},
}};

// Two uppercase hex digits per byte, so 8 bytes give a 16-character origin and 16 bytes a
// 32-character store id.
std::string randomHex(std::size_t bytes) {
    std::random_device device;
    std::string hex;
    for (std::size_t i = 0; i < bytes; ++i) {
        char part[3];
        std::snprintf(part, sizeof part, "%02X", static_cast<unsigned>(device() & 0xFF));
        hex += part;
    }
    return hex;
}

}  // namespace

// lastSeen_ starts at the journal's current end, or 0 when it is empty, so pollChanges reports
// only changes made after this open.
StoreState::StoreState(const std::filesystem::path& file) : db_(file), origin_(randomHex(8)) {
    prepare(file);
    {
        Statement last = db_.prepare("SELECT coalesce(max(seq), 0) FROM changes");
        last.step();
        lastSeen_ = last.integer(0);
    }
}

StatePtr StoreState::open(const std::filesystem::path& file) { return std::make_shared<StoreState>(file); }

void StoreState::prepare(const std::filesystem::path& file) {
    // Two processes opening a new or older store at once: the second finds it made or upgraded.
    write([&] {
        // Only a new file gets the info keys and default folders; the serial starts at "0", so the
        // root's EntryID uses serial 1.
        if (prepareSchema(db_, file) == SchemaOutcome::Created) {
            setInfo("store_id", randomHex(16));
            setInfo("serial", "0");
            setInfo("current_user", "");
            createDefaultFolders();
        }
        // Runs in the same transaction as the schema work, so pruning and upgrading commit
        // together.
        Statement prune = db_.prepare("DELETE FROM changes WHERE seq <= (SELECT max(seq) FROM changes) - ?");
        prune.bind(1, JournalKept).run();
    });
}

void StoreState::createDefaultFolders() {
    Statement root = db_.prepare(
        "INSERT INTO folders(entry_id, parent_id, name, name_key, item_type, default_folder, seq) "
        "VALUES (?, NULL, 'Personal Folders', 'personal folders', 0, NULL, 0)");
    root.bind(1, newEntryId()).run();
    // Read straight after the insert, before createFolder inserts other rows and moves the last id
    // on.
    const std::int64_t rootId = db_.lastInsertId();
    for (const auto& wanted : defaultFolders) {
        const std::int64_t id = createFolder(rootId, wanted.name, itemTypeOfDefaultFolder(wanted.number));
        Statement mark = db_.prepare("UPDATE folders SET default_folder = ? WHERE id = ?");
        mark.bind(1, static_cast<int>(wanted.number)).bind(2, id).run();
    }
}

std::string StoreState::info(std::string_view key) {
    Statement statement = db_.prepare("SELECT value FROM store_info WHERE key = ?");
    statement.bind(1, key);
    // An absent key reads as an empty string.
    return statement.step() ? statement.text(0) : std::string();
}

void StoreState::setInfo(std::string_view key, std::string_view value) {
    Statement statement = db_.prepare("INSERT OR REPLACE INTO store_info(key, value) VALUES (?, ?)");
    statement.bind(1, key).bind(2, value).run();
}

std::int64_t StoreState::nextSerial() {
    // Inside a batch, serials come from the block reserveSerials committed, and store_info is not
    // touched.
    if (batch_ && reservedSerial_ < reservedSerialsEnd_) return reservedSerial_++;
    // Outside a batch the stored counter is read and advanced in place: a stored "41" returns and
    // stores 42.
    const std::int64_t serial = std::stoll(info("serial")) + 1;
    setInfo("serial", std::to_string(serial));
    return serial;
}

std::string StoreState::entryIdOf(std::int64_t serial) {
    if (storeId_.empty()) storeId_ = info("store_id");
    char part[17];
    // The serial as 16 hex digits, so serial 42 ends the EntryID with 000000000000002A.
    std::snprintf(part, sizeof part, "%016llX", static_cast<unsigned long long>(serial));
    return "00000000" + storeId_ + part;
}

std::uint64_t StoreState::version() {
    dataVersion_ = db_.dataVersion();
    // The other processes' data version goes in the high 32 bits and this process's write count in
    // the low ones, which is how tellCollections tells the two apart: data version 3 after 5 local
    // writes gives 0x0000000300000005.
    return (static_cast<std::uint64_t>(dataVersion_) << 32) ^ localWrites_;
}

std::string StoreState::currentUser() { return info("current_user"); }

void StoreState::setCurrentUser(std::string_view name) {
    write([&] { setInfo("current_user", name); });
}

FolderPtr StoreState::folder(std::int64_t id) {
    if (auto found = liveFolders_.find(id); found != liveFolders_.end()) {
        if (auto alive = found->second.lock()) return alive;
    }
    folderRow(id);  // raises when the folder is gone
    auto created = std::make_shared<Folder>(shared_from_this(), id);
    // Swept before inserting, so the entry just made is never the one an erase sees expired.
    sweep(liveFolders_, liveFoldersSwept_);
    liveFolders_[id] = created;
    return created;
}

ItemsPtr StoreState::items(std::int64_t folderId) {
    if (auto found = liveCollections_.find(folderId); found != liveCollections_.end()) {
        if (auto alive = found->second.lock()) return alive;
    }
    // Unlike folder(), no row is checked here.
    auto created = std::make_shared<Items>(shared_from_this(), folderId);
    sweep(liveCollections_, liveCollectionsSwept_);
    liveCollections_[folderId] = created;
    return created;
}

StoreState::Batch::Batch(StoreState& state, BatchCommits commits) : state_(state) {
    // No transaction opens yet; batchedWrite opens one on the first write.
    state_.batching_ = true;
    state_.batchCommits_ = commits;
}

void StoreState::Batch::commit() { state_.commitBatch(); }

void StoreState::Batch::abandon() {
    if (finished_) return;
    finished_ = true;
    state_.batching_ = false;
    // Destroying the uncommitted transaction rolls it back, and noteWrite moves the version on so
    // collections read again.
    state_.batch_.reset();
    state_.noteWrite();
}

void StoreState::Batch::finish() {
    if (finished_) return;
    finished_ = true;
    // Batching stops before the commit, so a commit that raises still leaves later writes in their
    // own transactions.
    state_.batching_ = false;
    state_.commitBatch();
}

StoreState::Batch::~Batch() {
    try {
        finish();
    } catch (...) {
        // The writes since the last commit are lost; those before it stay.
    }
}

StoreState::LateSync::LateSync(StoreState& state, std::function<void()> beforeDisk) : state_(state) {
    if (beforeDisk) state_.beforeLateSyncedDisk_.emplace(this, std::move(beforeDisk));
    // Only the first live LateSync turns syncing off; its callback runs every beforeDisk
    // registered at the time of each checkpoint.
    if (state_.lateSyncs_++ == 0) {
        state_.db_.syncEachCommit(false, [&state] {
            for (const auto& [sync, before] : state.beforeLateSyncedDisk_) before();
        });
    }
}

void StoreState::LateSync::finish() {
    if (finished_) return;
    finished_ = true;
    const auto before = state_.beforeLateSyncedDisk_.extract(this);
    // While another LateSync lives, this one's beforeDisk is dropped without running.
    if (--state_.lateSyncs_ > 0) return;
    state_.db_.syncEachCommit(true);
    if (!before.empty()) before.mapped()();
    state_.db_.syncLog();
}

StoreState::LateSync::~LateSync() {
    try {
        finish();
    } catch (...) {
        // The next commit that waits for the disk, or the next checkpoint, puts them there.
    }
}

void StoreState::afterBatchedWrite() {
    noteWrite();
    ++batchWritten_;
    if (batchCommits_ == BatchCommits::WhenAsked) return;
    // BySize commits after 1000 writes or one second since the batch's transaction began,
    // whichever comes first.
    if (batchWritten_ >= BatchWrites || std::chrono::steady_clock::now() - batchBegun_ >= BatchAge) commitBatch();
}

void StoreState::reserveSerials() {
    // A new block is taken only when fewer than BatchWrites serials remain.
    if (reservedSerialsEnd_ - reservedSerial_ >= static_cast<std::int64_t>(BatchWrites)) return;
    Transaction reserve(db_);
    const std::int64_t last = std::stoll(info("serial"));
    // With a stored serial of 100 this stores 4196 and reserves 101 to 4196; committed in its own
    // transaction before the batch opens, so a rolled-back batch never hands these out twice.
    setInfo("serial", std::to_string(last + SerialsReserved));
    reserve.commit();
    reservedSerial_ = last + 1;
    reservedSerialsEnd_ = last + SerialsReserved + 1;
}

void StoreState::commitBatch() {
    if (!batch_) return;
    // batch_ is emptied before committing, so if the commit raises the next write still opens a
    // fresh transaction.
    const auto open = std::move(batch_);
    open->commit();
}

void StoreState::watch(std::int64_t folderId, Items* collection) { watchers_[folderId].push_back(collection); }

void StoreState::unwatch(std::int64_t folderId, Items* collection) {
    const auto found = watchers_.find(folderId);
    if (found == watchers_.end()) return;
    // Removes every copy of the pointer, however many times it was watched.
    std::erase(found->second, collection);
    if (found->second.empty()) watchers_.erase(found);
}

void StoreState::tellCollections(std::uint64_t before, std::initializer_list<ItemWrite> writes) {
    // Inside an outer write nothing is told; the outer write's own version change decides.
    if (writeDepth_ > 0) return;
    const std::uint64_t after = version();
    // When another process committed, the collections are left to notice the changed version and
    // read again.
    if ((before ^ after) >> 32) return;  // the data version: another process committed
    for (const auto& written : writes) {
        const auto found = watchers_.find(written.folderId);
        if (found == watchers_.end()) continue;
        for (Items* collection : found->second) {
            collection->followWrite(before, after, written.kind, written.itemId, written.seq);
        }
    }
}

void StoreState::journal(ChangeKind kind, std::int64_t folderId, std::int64_t itemId) {
    Statement statement = db_.prepare("INSERT INTO changes(origin, folder_id, item_id, kind) VALUES (?, ?, ?, ?)");
    // seq is left to the table's integer primary key.
    statement.bind(1, origin_).bind(2, folderId).bind(3, itemId).bind(4, static_cast<int>(kind)).run();
}

void StoreState::raise(ChangeKind kind, std::int64_t folderId, const ItemPtr& item) {
    const auto found = liveCollections_.find(folderId);
    if (found == liveCollections_.end()) return;
    const auto collection = found->second.lock();
    if (!collection) return;
    // A Remove event carries no item.
    switch (kind) {
    case ChangeKind::Add: collection->ItemAdd.raise(item); break;
    case ChangeKind::Change: collection->ItemChange.raise(item); break;
    case ChangeKind::Remove: collection->ItemRemove.raise(); break;
    }
}

void StoreState::pollChanges() {
    struct Change {
        std::int64_t seq, folderId, itemId;
        ChangeKind kind;
    };
    // All rows are read and the statement released before any event handler runs.
    std::vector<Change> changes;
    {
        Statement statement =
            db_.prepare("SELECT seq, folder_id, item_id, kind FROM changes WHERE seq > ? AND origin <> ? ORDER BY seq");
        statement.bind(1, lastSeen_).bind(2, origin_);
        while (statement.step()) {
            changes.push_back({statement.integer(0), statement.integer(1), statement.integer(2),
                               static_cast<ChangeKind>(statement.integer(3))});
        }
    }
    {
        Statement last = db_.prepare("SELECT coalesce(max(seq), 0) FROM changes");
        last.step();
        // The end includes this process's own entries, which the origin filter already skipped, so
        // they are not read next time either.
        lastSeen_ = last.integer(0);
    }
    for (const auto& change : changes) {
        if (change.kind == ChangeKind::Remove) {
            raise(change.kind, change.folderId, nullptr);
            continue;
        }
        // Add and Change rows whose item no longer exists raise nothing.
        if (!storedRevision(change.itemId)) continue;  // gone again since
        raise(change.kind, change.folderId, item(change.itemId));
    }
}

}  // namespace outlook::detail
