/*
 * Public wrappers over the store state's Batch and LateSync. Each object builds its detail
 * counterpart on the heap from the folder's store state and forwards commit, abandon and finish to
 * it, and the defaulted destructors end those objects.
 */
#include "platform/outlook/grouped_saves.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"

namespace outlook {

struct GroupedSaves::Batch {
    Batch(detail::StoreState& state, detail::StoreState::BatchCommits commits) : batch(state, commits) {}
    detail::StoreState::Batch batch;
};

// Commits::WhenAsked maps to the store's WhenAsked, and any other value maps to BySize.
GroupedSaves::GroupedSaves(const Folder& folder, Commits commits)
    : batch_(std::make_unique<Batch>(*folder.state(), commits == Commits::WhenAsked
                                                          ? detail::StoreState::BatchCommits::WhenAsked
                                                          : detail::StoreState::BatchCommits::BySize)) {}

GroupedSaves::~GroupedSaves() = default;

void GroupedSaves::commit() { batch_->batch.commit(); }

void GroupedSaves::abandon() { batch_->batch.abandon(); }

void GroupedSaves::finish() { batch_->batch.finish(); }

struct LateSyncedSaves::Sync {
    Sync(detail::StoreState& state, std::function<void()> beforeDisk) : sync(state, std::move(beforeDisk)) {}
    detail::StoreState::LateSync sync;
};

LateSyncedSaves::LateSyncedSaves(const Folder& folder, std::function<void()> beforeDisk)
    : sync_(std::make_unique<Sync>(*folder.state(), std::move(beforeDisk))) {}

LateSyncedSaves::~LateSyncedSaves() = default;

void LateSyncedSaves::finish() { sync_->sync.finish(); }

}  // namespace outlook
