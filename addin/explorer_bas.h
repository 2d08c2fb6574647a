#pragma once
// ExplorerBas: the watched main windows, each under the decimal text of a running counter.

#include "addin/quill_expl_wrap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace addin {

class ExplorerBas {
public:
    // A wrapper for the window under the next key.
    QuillExplWrapPtr AddExpl(QuillOrvakClass& main, const outlook::ExplorerPtr& explorer);
    // The entry under the key goes when it is that very wrapper; otherwise error 1 "Unexpected
    // Error in KillExpl".
    void KillExpl(std::int16_t key, const QuillExplWrapPtr& wrapper);
    // nullptr when no entry has the key.
    QuillExplWrapPtr Item(std::string_view key) const;
    std::size_t Count() const { return entries_.size(); }
    std::vector<QuillExplWrapPtr> wrappers() const;
    // Every wrapper stops hearing its window and goes.
    void clear();

private:
    std::vector<std::pair<std::string, QuillExplWrapPtr>> entries_;
    std::int16_t counter_ = 0;
};

}  // namespace addin
