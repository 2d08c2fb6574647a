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

}  // namespace outlook
