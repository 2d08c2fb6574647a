#pragma once
// A file associated with an account or contact: copied (or moved) into the attachment store and
// recorded by one QMATTACHMENT row and one "Document" row in QMAUDIT, which share a new code.
//
// Nothing is half-done. The copy is written under a temporary name inside the store, flushed to
// disk and renamed onto a store name claimed beforehand; the two rows are then written as one
// indivisible step; only after both does a move remove the chosen file. A failure before the rows
// leaves neither the copy nor the claimed name behind; a program killed anywhere loses no file.

#include "platform/dao/dao.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace associate {

// The name a file is stored under before the store's naming rule: its own file name made plain.
// No folders, no "..", no leading "-" or ".", no quotes, no control characters; letters with
// accents lose them and any other non-ASCII character becomes "_". Never empty.
std::string safeStoreName(const std::string& fileTitle);

struct Owner {
    bool contact = false;  // else an account
    std::string id, name;
};

struct Association {
    std::filesystem::path source;  // the chosen file on this machine
    std::string title;             // its name without folder, as the user saw it
    std::uintmax_t length = 0;
    Owner owner;
    bool move = false;
};

struct StoredFile {
    std::string code;       // EntryId and AttachmentId of the rows
    std::string storeName;  // the file's name in the store
};

// Stores the file and writes its rows; raises the run-time error of the failing step. The seam is
// called once the copy and the rows are complete, before a moved file is removed (tests stop there).
StoredFile associateFile(dao::Database& database, const std::string& dataDrive, const Association& association,
                         const std::function<void()>& beforeRemoval = {});

}  // namespace associate
