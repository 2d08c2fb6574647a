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
    explicit Sync(detail::StoreState& state) : sync(state) {}
    detail::StoreState::LateSync sync;
};

LateSyncedSaves::LateSyncedSaves(const Folder& folder) : sync_(std::make_unique<Sync>(*folder.state())) {}

LateSyncedSaves::~LateSyncedSaves() = default;

void LateSyncedSaves::finish() { sync_->sync.finish(); }

}  // namespace outlook
