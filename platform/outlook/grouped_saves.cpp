#include "platform/outlook/grouped_saves.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"

namespace outlook {

struct GroupedSaves::Batch {
    explicit Batch(detail::StoreState& state) : batch(state) {}
    detail::StoreState::Batch batch;
};

GroupedSaves::GroupedSaves(const Folder& folder) : batch_(std::make_unique<Batch>(*folder.state())) {}

GroupedSaves::~GroupedSaves() = default;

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
