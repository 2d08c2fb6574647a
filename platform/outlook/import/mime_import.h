#pragma once
// Real mail into a folder, read by GMime: a single message file (.eml), an mbox file, a maildir
// (new/ unread, cur/ read when flagged S), or a folder of message files. Each message becomes a
// saved mail item (a delivery report a report item, an invitation a meeting request) with its
// decoded subject, sender, recipients, dates, text and attachments; a message that cannot be
// read is skipped and reported, and so is a symbolic link in a folder, which is never followed.
// A message whose Message-ID the folder holds already is passed over and counted, as mail
// indexers do, unless duplicates are asked for.

#include "platform/outlook/forward.h"
#include "platform/outlook/import/import_report.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace outlook {

struct MailImportOptions {
    bool allowDuplicates = false;
    // After each message: how many are done of how many the path holds.
    std::function<void(std::size_t done, std::size_t total)> progress{};
};

ImportReport importMail(const std::filesystem::path& path, const FolderPtr& folder, const MailImportOptions& options = {});

// One message from its raw text, unsaved, in the folder; raises 5 when it cannot be read.
ItemPtr mailFromText(std::string_view text, const FolderPtr& folder);

}  // namespace outlook
