/*
 * Runs a step function over and over in batches. While the database is open, each batch runs
 * inside one indivisible database call, and the message-store saves are committed only after that
 * call returns. The window holds the database while a batch runs, and its tally and conflict count
 * are copied first so that an undone batch can restore them. onDisk_ is given a callback that
 * waits for the rows to reach the disk, and finish flushes the saves, the rows and then onDisk_.
 */
#include "sync/batched_writes.h"

#include "sync/sync_window.h"

#include <chrono>
#include <exception>

namespace mailsync {

namespace {

// A batch ends at whichever limit it reaches first: 250 items or 500 ms.
constexpr std::size_t BatchItems = 250;
constexpr std::chrono::milliseconds BatchAge{500};

// A database that is present but closed is treated as no database.
bool usable(const dao::DatabasePtr& database) { return database && database->IsOpen(); }

}  // namespace

BatchedWrites::BatchedWrites(SyncWindow& window, const dao::DatabasePtr& database, const outlook::Folder& folder)
    : window_(window),
      database_(usable(database) ? database : nullptr),
      saves_(folder, outlook::GroupedSaves::Commits::WhenAsked),
      onDisk_(folder, [this] {
          // rows_ is filled only in the constructor body, and never without a database, so the
          // callback checks it first and skips the wait when it is empty.
          if (rows_) rows_->awaitDisk();
      }) {
    // BackgroundSyncs exists only for an open database.
    if (database_) rows_.emplace(*database_);
}

BatchedWrites::~BatchedWrites() = default;

void BatchedWrites::repeat(const std::function<bool()>& step) {
    bool going = true;
    while (going) {
        std::exception_ptr failure;
        const auto batch = [&] {
            const auto begun = std::chrono::steady_clock::now();
            // The elapsed time is checked before each item, so a batch always runs at least one
            // item when going is true; a slow item can carry the batch past 500 ms.
            for (std::size_t n = 0; going && n < BatchItems && std::chrono::steady_clock::now() - begun < BatchAge; ++n) {
                try {
                    going = step();
                } catch (const BatchUndone& undone) {
                    failure = undone.failure;
                    going = false;
                    throw;
                } catch (...) {
                    failure = std::current_exception();
                    going = false;
                }
            }
        };
        // An undone batch counts none of its items.
        const SyncTally tally = window_.tally;
        const int conflicts = window_.conflicts;
        // Every path below releases the database again, both after a commit and after an undo.
        window_.holdDatabase();
        try {
            if (database_ && database_->IsOpen()) database_->RunIndivisibly(batch);
            else batch();
        } catch (...) {
            // The batch's saves are dropped, and the counts go back to their values before the
            // batch.
            saves_.abandon();
            window_.tally.countsBackTo(tally);
            window_.conflicts = conflicts;
            window_.releaseDatabase();
            // After BatchUndone the item's own error goes on; any other exception here, such as a
            // failed commit of the rows, is raised as it is.
            if (failure) std::rethrow_exception(failure);
            throw;
        }
        try {
            // The saves are committed only after the rows, so a run killed between the two keeps
            // rows without saves and never saves without rows.
            saves_.commit();
        } catch (...) {
            window_.releaseDatabase();
            throw;
        }
        window_.releaseDatabase();
        // going is already false here, so the loop ends and the step's error reaches the caller
        // after its batch has committed.
        if (failure) std::rethrow_exception(failure);
    }
}

void BatchedWrites::partOfBatch(const std::function<void()>& writes) {
    try {
        writes();
    } catch (...) {
        // Any exception from the writes is wrapped, so that repeat undoes the whole batch.
        throw BatchUndone{std::current_exception()};
    }
}

void BatchedWrites::finish() {
    // Flushed in the order saves, rows, then onDisk_; onDisk_ waits for the rows through its
    // callback.
    saves_.finish();
    if (rows_) rows_->finish();
    onDisk_.finish();
}

}  // namespace mailsync
