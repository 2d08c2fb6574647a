/*
 * Finds and opens the database a command works on. installationDatabase confirms there is an
 * installation, reads its configuration inside the installation's scope, and derives the database
 * location from it. chosenDatabase prefers a --db file, opened with the standard password's
 * connect text. openDatabase turns an unreachable server into a UserError, and
 * openInstallationDatabase chains the lookup with the open.
 */
#include "apps/qm/installation_database.h"

#include "apps/qm/installation_setup.h"
#include "apps/qm/options.h"
#include "apps/qm/required_installation.h"

#include "common/component.h"
#include "common/configuration.h"
#include "common/directories.h"
#include "common/qm_quill.h"
#include "db/password.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/error.h"

#include <system_error>

namespace qm {

common::DatabaseLocation installationDatabase(const win::Installation& installation) {
    if (!holdsInstallation(installation)) {
        throw UserError("there is no installation in " + installation.root().string() + "; " + InstallRemedy +
                        ", or name a database file with --db FILE");
    }
    const win::ScopedInstallation scope(installation);
    const std::string where = "no installation database under " + installation.root().string() + ": ";
    const std::string remedy = " Run qm install, or name a database file with --db FILE.";
    common::Configuration configuration;
    if (auto failure = common::readConfiguration(
            configuration, common::configurationFileWording(common::Component::MailAddin)))
        throw UserError(where + *failure + remedy);
    common::DatabaseLocation location = common::databaseLocation(configuration);
    std::error_code ignored;
    // A file location is refused when its path is empty or not a regular file. The error_code
    // keeps is_regular_file from throwing, and server locations skip the check.
    if (!location.server && (location.file.empty() || !std::filesystem::is_regular_file(location.file, ignored)))
        throw UserError(where + location.shown + common::InvalidPathMessage + remedy);
    return location;
}

common::DatabaseLocation chosenDatabase(const std::optional<std::string>& file, const win::Installation& installation) {
    if (!file) return installationDatabase(installation);
    // The named file is taken as given and checked only when it is opened; it is always treated as
    // a local file.
    return common::DatabaseLocation{.file = *file,
                                    .connect = db::connectText(db::databasePassword()),
                                    .shown = *file,
                                    .server = false};
}

dao::DatabasePtr openDatabase(const common::DatabaseLocation& location, bool readOnly) {
    try {
        return common::openDatabaseAt(location, readOnly);
    } catch (const runtime::RuntimeError& e) {
        // Only a disk-or-network error from a server location is reworded. File errors and every
        // other error are rethrown as they came.
        if (!location.server || e.number() != runtime::err::DiskOrNetworkError) throw;
        throw UserError("cannot reach the database server " + location.shown + ": " + e.description());
    }
}

dao::DatabasePtr openInstallationDatabase(const win::Installation& installation, bool readOnly) {
    return openDatabase(installationDatabase(installation), readOnly);
}

}  // namespace qm
