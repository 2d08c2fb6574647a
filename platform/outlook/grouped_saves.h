#pragma once
// Saves of many items in few commits, for work that is done again when it is lost (marks a later
// pass sets anew): while one lives, the writes to a folder's store share one transaction,
// committed every few hundred writes or every second, and when it ends. Each save still fails
// alone, and this process's collections see every save at once. Not part of the mail client.
//
//   outlook::GroupedSaves grouped(*inbox);
//   for (...) item->save();
//   grouped.finish();

#include "platform/outlook/forward.h"

#include <functional>
#include <memory>

namespace outlook {

class GroupedSaves {
public:
    // When the saves commit: every few hundred writes or every second, or only when commit is
    // called, for work whose saves must not reach the store before writes elsewhere do.
    enum class Commits { BySize, WhenAsked };

    explicit GroupedSaves(const Folder& folder, Commits commits = Commits::BySize);
    // Commits what was saved since the last commit.
    ~GroupedSaves();
    GroupedSaves(const GroupedSaves&) = delete;
    GroupedSaves& operator=(const GroupedSaves&) = delete;

    // Commits what was saved so far; later saves go on sharing transactions.
    void commit();
    // Undoes what was saved since the last commit, and each save commits alone again. The
    // folders' collections read their items anew; items in hand keep the values given them.
    void abandon();
    // Commits what was saved, and each save commits alone again; raises when the commit fails.
    void finish();

private:
    struct Batch;
    std::unique_ptr<Batch> batch_;
};

// Saves that commit one by one, seen by every process at once, but reach the disk together: at
// the store's next checkpoint, at a save made outside one of these, and when it ends. A killed
// process loses none of them; a machine that loses its power may lose the last few, which a
// later pass sets anew. beforeDisk runs before they are put on the disk: writes elsewhere that
// must reach it first are waited for there. Not part of the mail client.
class LateSyncedSaves {
public:
    explicit LateSyncedSaves(const Folder& folder, std::function<void()> beforeDisk = {});
    // Puts the saves on the disk unless finished.
    ~LateSyncedSaves();
    LateSyncedSaves(const LateSyncedSaves&) = delete;
    LateSyncedSaves& operator=(const LateSyncedSaves&) = delete;

    // Puts the saves on the disk, and each save waits for the disk again; raises when it fails.
    void finish();

private:
    struct Sync;
    std::unique_ptr<Sync> sync_;
};

}  // namespace outlook
