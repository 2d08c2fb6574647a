#include "apps/qm/required_installation.h"

#include "apps/qm/options.h"
#include "platform/outlook/namespace.h"

#include <filesystem>
#include <system_error>

namespace qm {

void requireMessageStore(const win::Installation& installation, const std::string& profile) {
    const win::ScopedInstallation scope(installation);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(outlook::Namespace::storeFileOf(profile), ignored)) return;
    throw UserError("no message store of the profile " + profile + " under " + installation.root().string() + ". " +
                    InstallRemedy + ".");
}

}  // namespace qm
