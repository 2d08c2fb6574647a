#pragma once
// The naming rule of the attachment store, data drive + "\Documents\": a file keeps its name unless
// that name is taken; then "_1", "_2", … go before its extension (Offer.doc, Offer_1.doc; README,
// README_1). A name longer than the file system takes (255 bytes) is shortened before its extension.

#include <filesystem>
#include <string>

namespace common {

// Try n of a plain file name: the name itself for 0, then "_n" before its extension.
std::string storeCandidateName(const std::string& plain, int n);

struct ClaimedStoreName {
    std::string name;            // as the rows record it
    std::filesystem::path file;  // where it lies
};
// The first free name of the rule in the store folder (a Windows path ending in "\\"), made as an
// empty file so that no other writer, on this machine or another, stores under it meanwhile.
ClaimedStoreName claimStoreName(const std::string& folder, const std::string& plain);

}  // namespace common
