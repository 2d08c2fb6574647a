#pragma once
// What an import did: how many items it stored, how many it passed over as held already, and each
// message or card it skipped, by file and position with the reason, so the rest could go in.

#include <cstddef>
#include <string>
#include <vector>

namespace outlook {

struct ImportProblem {
    std::string file;
    std::string position;  // "message 3 at byte 1204", "card 2 at line 17"
    std::string reason;
};

struct ImportReport {
    std::size_t imported = 0;
    std::size_t duplicates = 0;
    std::vector<ImportProblem> skipped;

    void skip(std::string file, std::string position, std::string reason) {
        skipped.push_back({std::move(file), std::move(position), std::move(reason)});
    }
};

}  // namespace outlook
