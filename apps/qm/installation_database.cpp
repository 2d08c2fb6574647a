#include "apps/qm/installation_database.h"

#include "apps/qm/installation_setup.h"
#include "apps/qm/options.h"
#include "apps/qm/required_installation.h"

#include "common/component.h"
#include "common/configuration.h"
#include "common/directories.h"
#include "common/qm_quill.h"
#include "platform/runtime/error.h"

#include <system_error>

namespace qm {

std::filesystem::path installationDatabase(const win::Installation& installation) {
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
    const std::string path = common::databasePath(configuration);
    std::filesystem::path file;
    try {
        file = common::hostPath(path);
    } catch (const runtime::RuntimeError&) {
    }
    std::error_code ignored;
    if (file.empty() || !std::filesystem::is_regular_file(file, ignored))
        throw UserError(where + path + common::InvalidPathMessage + remedy);
    return file;
}

std::filesystem::path chosenDatabase(const std::optional<std::string>& file, const win::Installation& installation) {
    return file ? std::filesystem::path(*file) : installationDatabase(installation);
}

}  // namespace qm
