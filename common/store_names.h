#pragma once
// The naming rule of the attachment store, data drive + "\Documents\": a file keeps its name unless
// that name is taken; then "_1", "_2", … go before its extension (Offer.doc, Offer_1.doc; README,
// README_1). A name longer than the file system takes (255 bytes) is shortened before its extension.

#include <string>

namespace common {

// Try n of a plain file name: the name itself for 0, then "_n" before its extension.
std::string storeCandidateName(const std::string& plain, int n);

}  // namespace common
