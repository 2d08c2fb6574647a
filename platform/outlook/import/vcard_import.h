#pragma once
// vCard files into contact items of a folder: names, company, job title, three e-mail
// addresses, telephone numbers by type, business, home and other addresses, web pages, note
// and birthday. A card that cannot be read is reported by file and line and skipped.

#include "platform/outlook/forward.h"
#include "platform/outlook/import/import_report.h"
#include "platform/outlook/import/vcard_reader.h"

#include <filesystem>

namespace outlook {

ImportReport importContacts(const std::filesystem::path& file, const FolderPtr& folder);

// One card as an unsaved contact of the folder.
ItemPtr contactFromCard(const vcard::Card& card, const FolderPtr& folder);

}  // namespace outlook
