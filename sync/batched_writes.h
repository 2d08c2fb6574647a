#pragma once
// The bulk run writes many items per commit. The rows of a batch of items commit together, and
// only then what the batch saved in the message store (new items, marks): a run killed between
// the two keeps rows whose saves are lost, which the next run finds again by the items' entry
// identifiers, and never saves whose rows are lost (their codes would be given again). Both
// reach the disk in the background, the rows first. A batch ends after a few hundred items or
// half a second, so a killed run has little to do again.

#include "platform/dao/dao.h"
#include "platform/outlook/forward.h"
#include "platform/outlook/grouped_saves.h"

#include <exception>
#include <functional>
#include <optional>

namespace mailsync {

class SyncWindow;

// An item's writes failed part way, with no savepoint of their own to undo them: the whole batch
// is undone and the failure goes on.
struct BatchUndone {
    std::exception_ptr failure;
};

class BatchedWrites {
public:
    // The rows go to the database, the saves to the folder's store; without an open database the
    // rows commit as each item writes them. A close-up of the window during a batch closes its
    // database once the batch is committed.
    BatchedWrites(SyncWindow& window, const dao::DatabasePtr& database, const outlook::Folder& folder);
    // Puts what was committed on the disk, without raising.
    ~BatchedWrites();
    BatchedWrites(const BatchedWrites&) = delete;
    BatchedWrites& operator=(const BatchedWrites&) = delete;

    // Runs step until it returns false, its items in batches. An error from a step ends the
    // batch, which commits what the earlier steps wrote, and goes on to the caller; when the
    // rows cannot commit, or the step raised BatchUndone, the batch's rows, saves and counts are
    // undone instead.
    void repeat(const std::function<bool()>& step);
    // Puts every commit on the disk; raises when one did not get there.
    void finish();

    // Runs an item's writes as part of the batch in hand, without a savepoint of their own: in an
    // encrypted file a savepoint copies and encrypts every page the item touches, the larger part of
    // what its rows cost. So the item does what can fail before it writes; should its writes fail
    // all the same, they raise BatchUndone and the batch is undone whole.
    static void partOfBatch(const std::function<void()>& writes);

private:
    SyncWindow& window_;
    dao::DatabasePtr database_;
    std::optional<dao::BackgroundSyncs> rows_;
    outlook::GroupedSaves saves_;
    outlook::LateSyncedSaves onDisk_;
};

}  // namespace mailsync
