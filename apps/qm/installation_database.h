#pragma once
// The database a command that reads or writes rows opens: the file named with --db, else the
// installation's own, found through its configuration file as every component finds it (a file,
// or a database on a server).

#include "common/database_location.h"
#include "platform/dao/dao.h"
#include "platform/win/installation.h"

#include <filesystem>
#include <optional>
#include <string>

namespace qm {

// Raises UserError, with the remedy, when the installation has no configuration or its database
// file is missing.
common::DatabaseLocation installationDatabase(const win::Installation& installation);

// The --db file when one is named, else the installation's database.
common::DatabaseLocation chosenDatabase(const std::optional<std::string>& file, const win::Installation& installation);

// Opens it; a server that cannot be reached raises UserError with the server's own words.
dao::DatabasePtr openDatabase(const common::DatabaseLocation& location, bool readOnly);

// The installation's database, opened.
dao::DatabasePtr openInstallationDatabase(const win::Installation& installation, bool readOnly);

}  // namespace qm
