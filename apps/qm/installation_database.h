#pragma once
// The database a command that reads or writes rows opens: the file named with --db, else the
// installation's own, found through its configuration file as every component finds it.

#include "platform/win/installation.h"

#include <filesystem>
#include <optional>
#include <string>

namespace qm {

// Raises UserError, with the remedy, when the installation has no configuration or its database
// file is missing.
std::filesystem::path installationDatabase(const win::Installation& installation);

// The --db file when one is named, else the installation's database.
std::filesystem::path chosenDatabase(const std::optional<std::string>& file, const win::Installation& installation);

}  // namespace qm
