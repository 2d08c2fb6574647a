// qm install [--force]: a fresh installation under the root for the mail profile (--profile).

#include "apps/qm/commands.h"
#include "apps/qm/installation_setup.h"

#include <iostream>
#include <memory>

namespace qm {

namespace {

void runInstall(bool force, const GlobalOptions& options) {
    const win::Installation installation = options.installation();
    const bool over = holdsInstallation(installation);
    const auto made = setUpInstallation(installation, options.profile, force);
    std::cout << (over ? "Installed Quillmark again in " : "Installed Quillmark in ") << installation.root().string()
              << " for the profile " << options.profile << ":\n";
    for (const auto& line : made) std::cout << "  " << line << "\n";
    std::cout << "The next mail session (qm outlook) is the first start.\n";
}

}  // namespace

void defineInstallCommand(CLI::App& command, const GlobalOptions& options) {
    auto force = std::make_shared<bool>(false);
    command.add_flag("--force", *force, "Install over an existing installation (its database is made anew)");
    command.callback([force, &options] { runInstall(*force, options); });
}

}  // namespace qm
