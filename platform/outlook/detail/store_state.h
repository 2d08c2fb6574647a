#pragma once
// What every object of one opened store shares: the connection, the objects alive in this
// process (so one item or folder is one object, and its events reach every handler), the
// version that tells a live collection whether the store changed, and the test faults.

#include "platform/outlook/constants.h"
#include "platform/outlook/detail/sqlite.h"
#include "platform/outlook/faults.h"
#include "platform/outlook/forward.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace outlook::detail {

struct FolderRow {
    std::int64_t id = 0;
    std::string entryId;
    std::int64_t parentId = 0;  // 0 for the mailbox root
    std::string name;
    ItemType itemType = ItemType::Mail;
    std::optional<DefaultFolder> defaultFolder;
};

enum class ChangeKind { Add = 1, Change = 2, Remove = 3 };

// One row of item_props as stored.
struct PropertyRow {
    std::string name;
    int type = 0;
    int position = 0;
    std::optional<std::string> text;
    std::optional<double> num;
    std::optional<std::string> key;
    bool operator==(const PropertyRow&) const = default;
};
// A row with its scope and folded name.
using PropertyEntry = std::pair<const std::pair<int, std::string>, PropertyRow>;

// What the store holds of one item, as last read or written.
struct StoredRows {
    std::string messageClass;
    std::string extras;
    std::map<std::pair<int, std::string>, PropertyRow> properties;  // by scope and folded name
    std::map<std::int64_t, std::pair<std::int64_t, std::string>> attachments;  // position, display name
};

class StoreState : public std::enable_shared_from_this<StoreState> {
public:
    explicit StoreState(const std::filesystem::path& file);
    static StatePtr open(const std::filesystem::path& file);

    Connection& db() { return db_; }
    Faults& faults() { return faults_; }
    // Differs after any write to the store, by this process or another.
    std::uint64_t version();

    // Folders (folder_rows.cpp).
    FolderRow folderRow(std::int64_t id);
    std::int64_t rootId();
    std::int64_t defaultFolderId(DefaultFolder folder);
    std::vector<std::int64_t> childIds(std::int64_t parent);
    std::optional<std::int64_t> childNamed(std::int64_t parent, std::string_view name);
    std::int64_t createFolder(std::int64_t parent, std::string_view name, ItemType type);
    void renameFolder(std::int64_t id, std::string_view name);
    void reparentFolder(std::int64_t id, std::int64_t parent);
    void deleteFolderTree(std::int64_t id);
    std::int64_t copyFolderTree(std::int64_t id, std::int64_t parent);
    bool isInside(std::int64_t folder, std::int64_t ancestor);
    std::optional<std::int64_t> folderIdOf(std::string_view entryId);
    std::optional<UserPropertyType> fieldType(std::int64_t folderId, std::string_view name);
    void addField(std::int64_t folderId, std::string_view name, UserPropertyType type);

    // Items (item_rows.cpp).
    ItemPtr item(std::int64_t id);
    std::optional<std::int64_t> itemIdOf(std::string_view entryId);
    std::optional<std::int64_t> storedRevision(std::int64_t id);
    void saveItem(Item& item);
    void moveItem(Item& item, std::int64_t folderId);
    void deleteItem(Item& item);
    void reloadItem(Item& item);
    // The item's recipients, actions, links and members from the row it was read from.
    void readExtras(Item& item);
    std::vector<unsigned char> attachmentContent(std::int64_t attachmentId);
    std::string itemDisplayName(std::int64_t id);
    std::vector<std::string> propertyTexts(std::int64_t folderId, std::string_view property);

    // The live objects.
    FolderPtr folder(std::int64_t id);
    ItemsPtr items(std::int64_t folderId);
    // Every collection of this process, the restricted ones too, so this process's own writes of
    // items keep them up to date without reading them again.
    void watch(std::int64_t folderId, Items* collection);
    void unwatch(std::int64_t folderId, Items* collection);

    // Raises the event on the folder's collection in this process; other processes see the
    // journal entry the write left (journal, inside its transaction) through pollChanges.
    void raise(ChangeKind kind, std::int64_t folderId, const ItemPtr& item);
    void pollChanges();

    std::string currentUser();
    void setCurrentUser(std::string_view name);

    // When an open batch commits: by itself (BatchWrites writes or BatchAge old), or only when
    // its owner asks, who commits writes elsewhere first.
    enum class BatchCommits { BySize, WhenAsked };
    // Many writes in few commits (an import): while a batch is open the writes share one
    // transaction, committed as its BatchCommits says and when the batch ends. Each write still
    // fails alone. Other processes see the writes once committed. The items made in a batch take
    // their serials from a block committed before it, so a batch undone gives none of them again.
    class Batch {
    public:
        explicit Batch(StoreState& state, BatchCommits commits = BatchCommits::BySize);
        // Commits what was written so far; the batch goes on.
        void commit();
        // Undoes what was written since the last commit, and stops batching. Collections read
        // their items again; items of this process still hold what they were given.
        void abandon();
        // Commits what was written, and stops batching.
        void finish();
        // Commits what was written when the batch is ended by an error.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        StoreState& state_;
        bool finished_ = false;
    };
    // Commits that reach the disk together (marks a later pass sets anew): while one lives, a
    // commit is seen at once by every process and survives this one's end, and the log reaches
    // the disk at a checkpoint, at a commit that waits for it, and when the last of these ends.
    // beforeDisk runs before each of those (raising, it holds a checkpoint back).
    class LateSync {
    public:
        explicit LateSync(StoreState& state, std::function<void()> beforeDisk = {});
        // Puts what was committed on the disk, and commits wait for the disk again.
        void finish();
        ~LateSync();
        LateSync(const LateSync&) = delete;
        LateSync& operator=(const LateSync&) = delete;

    private:
        StoreState& state_;
        bool finished_ = false;
    };

    static constexpr std::size_t BatchWrites = 1000;
    static constexpr std::int64_t SerialsReserved = 4096;
    static constexpr std::chrono::milliseconds BatchAge{1000};

    // Runs the step in one write transaction; a step inside another joins it.
    template <class Step>
    auto write(Step&& step) {
        if (writeDepth_ > 0) return step();
        if (batching_) return batchedWrite(std::forward<Step>(step));
        Transaction transaction(db_);
        Depth depth(writeDepth_);
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            transaction.commit();
            noteWrite();
        } else {
            auto result = step();
            transaction.commit();
            noteWrite();
            return result;
        }
    }

    // Inside a write: the next serial of the store (the order of items in a folder) and the
    // EntryID made from a serial.
    std::int64_t nextSerial();
    std::string entryIdOf(std::int64_t serial);
    std::string newEntryId() { return entryIdOf(nextSerial()); }
    void journal(ChangeKind kind, std::int64_t folderId, std::int64_t itemId);
    void noteWrite() { ++localWrites_; }

private:
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    };

    template <class Step>
    auto batchedWrite(Step&& step) {
        if (!batch_) {
            reserveSerials();
            batch_ = std::make_unique<Transaction>(db_);
            batchBegun_ = std::chrono::steady_clock::now();
            batchWritten_ = 0;
        }
        Savepoint savepoint(db_);
        Depth depth(writeDepth_);
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            savepoint.release();
            afterBatchedWrite();
        } else {
            auto result = step();
            savepoint.release();
            afterBatchedWrite();
            return result;
        }
    }
    void afterBatchedWrite();
    void commitBatch();
    // Commits a block of serials for the batch about to begin, unless enough are left.
    void reserveSerials();

    struct ItemWrite {
        ChangeKind kind;
        std::int64_t folderId;
        std::int64_t itemId;
        std::int64_t seq;
    };
    // After a write of this process that moved the version on from `before`; when another
    // process wrote meanwhile, or the write is part of a larger one, the collections read again.
    void tellCollections(std::uint64_t before, std::initializer_list<ItemWrite> writes);
    void prepare(const std::filesystem::path& file);
    // The item from its own row (ItemRowSelect) and the rows of its properties and attachments.
    // Its extras are read at once only when they were read before, as someone may hold its lists.
    void readItem(Item& item, const Statement& row);
    void createDefaultFolders();
    std::string info(std::string_view key);
    void setInfo(std::string_view key, std::string_view value);
    // Inside a write, so that no other process comes between: raises when the item is gone or
    // changed since this process read it; else gives its place in its folder.
    std::int64_t checkedSeq(const Item& item);
    void loadItem(Item& item);
    void insertPropertyRows(std::int64_t itemId, const std::vector<const PropertyEntry*>& added);
    // Forgets the objects no one holds any more once a map has doubled since it was last swept:
    // a map stays within twice what is held, and a weak entry keeps its object's memory.
    template <class Map>
    static void sweep(Map& live, std::size_t& sizeAfterSweep) {
        if (live.size() < 2 * sizeAfterSweep + 256) return;
        std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
        sizeAfterSweep = live.size();
    }

    Connection db_;
    Faults faults_;
    std::string origin_;  // tells this connection's journal entries from others'
    std::int64_t lastSeen_ = 0;
    std::string storeId_;
    std::uint64_t localWrites_ = 0;
    std::map<std::int64_t, std::weak_ptr<Item>> liveItems_;
    std::map<std::int64_t, std::weak_ptr<Folder>> liveFolders_;
    std::map<std::int64_t, std::weak_ptr<Items>> liveCollections_;
    std::map<std::int64_t, std::vector<Items*>> watchers_;
    std::size_t liveItemsSwept_ = 0, liveFoldersSwept_ = 0, liveCollectionsSwept_ = 0;
    // Default folders are neither moved nor deleted: each is looked up once.
    std::map<DefaultFolder, std::int64_t> defaultFolders_;
    // The fields of folders as last read, while no other process has written since (fields are
    // only added, but a deleted folder's number may come back).
    std::map<std::pair<std::int64_t, std::string>, UserPropertyType> knownFields_;
    std::int64_t knownFieldsVersion_ = -1;
    std::int64_t dataVersion_ = 0;  // as the last version() read it
    int writeDepth_ = 0;
    bool batching_ = false;
    BatchCommits batchCommits_ = BatchCommits::BySize;
    // Serials committed for this process's batches: the next one, and the end of the block.
    std::int64_t reservedSerial_ = 0, reservedSerialsEnd_ = 0;
    int lateSyncs_ = 0;
    std::map<const LateSync*, std::function<void()>> beforeLateSyncedDisk_;
    std::unique_ptr<Transaction> batch_;
    std::chrono::steady_clock::time_point batchBegun_;
    std::size_t batchWritten_ = 0;
};

}  // namespace outlook::detail
