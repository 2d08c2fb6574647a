#pragma once
// Items and the global address list as JSON, with every property under the caller's control:
// an item is an object of "EntryID", "MessageClass", "Subject", "UnRead", its other standard
// properties that hold a value, "UserProperties" (name to value, with "UserPropertyTypes" for the
// ones that are not text), "Attachments", "Recipients", "Members" of a list, "Actions" and
// "Links" (by EntryID). Dates are "yyyy-mm-ddThh:mm:ss" in local time.

#include "platform/outlook/forward.h"
#include "platform/outlook/import/import_report.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace outlook {

struct JsonOptions {
    bool attachmentContent = false;  // "Content" in base64
};

nlohmann::json itemToJson(const Item& item, const JsonOptions& options = {});
// An unsaved item of the folder; an unknown property or a value that does not fit raises.
ItemPtr itemFromJson(const nlohmann::json& object, const FolderPtr& folder);

// A file holding an array of items, or an object with "Items" and "GlobalAddressList". An item
// that cannot be made is reported by its position and skipped.
ImportReport importItems(const std::filesystem::path& file, const FolderPtr& folder, Namespace& ns);

// [{"Name", "Address", "AddressType", "Members": [{"Name", "Address", "AddressType"}]}]
nlohmann::json addressListToJson(const Namespace& ns);
void addressListFromJson(const nlohmann::json& list, const Namespace& ns);

}  // namespace outlook
