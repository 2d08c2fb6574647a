/*
 * Keeps the watched main-window wrappers in insertion order, each keyed by the decimal text of a
 * counter that is never reused. AddExpl creates and registers a wrapper, KillExpl drops it by key
 * and identity, and clear detaches them all.
 */
#include "addin/explorer_bas.h"

#include "platform/runtime/error.h"

#include <algorithm>

namespace addin {

QuillExplWrapPtr ExplorerBas::AddExpl(QuillOrvakClass& main, const outlook::ExplorerPtr& explorer) {
    auto wrapper = std::make_shared<QuillExplWrap>(main);
    wrapper->setExplorer(explorer);
    // The wrapper learns its own key, so it can later name itself to KillExpl.
    wrapper->setKey(counter_);
    entries_.emplace_back(std::to_string(counter_), wrapper);
    ++counter_;
    return wrapper;
}

void ExplorerBas::KillExpl(std::int16_t key, const QuillExplWrapPtr& wrapper) {
    const std::string text = std::to_string(key);
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == text; });
    // The key must match, and it must hold this very wrapper.
    if (found == entries_.end() || found->second != wrapper) runtime::raise(1, "Unexpected Error in KillExpl");
    entries_.erase(found);
}

QuillExplWrapPtr ExplorerBas::Item(std::string_view key) const {
    for (const auto& [entryKey, wrapper] : entries_) {
        if (entryKey == key) return wrapper;
    }
    return nullptr;
}

std::vector<QuillExplWrapPtr> ExplorerBas::wrappers() const {
    std::vector<QuillExplWrapPtr> all;
    for (const auto& [key, wrapper] : entries_) all.push_back(wrapper);
    return all;
}

void ExplorerBas::clear() {
    // The list is emptied before the wrappers let go of their windows.
    const auto entries = std::exchange(entries_, {});
    for (const auto& entry : entries) entry.second->setExplorer(nullptr);
}

}  // namespace addin
