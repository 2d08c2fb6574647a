// qm install [--force] [--add-profile]: a fresh installation under the root for the mail profile
// (--profile), which it remembers as its own; or one more profile in an existing installation.

#include "apps/qm/commands.h"
#include "apps/qm/installation_setup.h"
#include "apps/qm/required_installation.h"

#include "platform/dao/dao.h"
#include "platform/outlook/profiles.h"

#include <iostream>
#include <memory>

namespace qm {

namespace {

// Options of qm install. server stays empty unless --server is given.
struct InstallRequest {
    bool force = false;
    bool addProfile = false;
    std::optional<std::string> server;
};

// Needs --profile. The installation is looked up without a profile, so installed.profile is the
// installation's own profile, which the message reports as unchanged.
void runAddProfile(const GlobalOptions& options) {
    if (!options.profile) throw CLI::ValidationError("install", "--add-profile needs --profile NAME");
    const InstalledProfile installed = requireInstallation({.root = options.root, .profile = std::nullopt});
    const std::string& profile = *options.profile;
    addProfile(installed.installation, profile);
    std::cout << "Added the profile " << profile << " to the installation in " << installed.installation.root().string()
              << "; commands use it with --profile \"" << profile << "\", and the installation's own profile stays "
              << installed.profile << ".\n";
}

void runInstall(const InstallRequest& request, const GlobalOptions& options) {
    if (request.addProfile) return runAddProfile(options);
    const win::Installation installation = options.installation();
    const bool over = holdsInstallation(installation);
    std::string profile = options.profile.value_or(FirstProfile);
    // When installing over an existing installation without --profile, its current default profile
    // is read inside its scope, falling back to FirstProfile. Otherwise --profile, or else
    // FirstProfile, is used.
    if (over && !options.profile) {
        const win::ScopedInstallation scope(installation);
        profile = outlook::defaultProfile().value_or(FirstProfile);
    }
    std::optional<dao::ServerAddress> server;
    if (request.server) {
        // An unparsable address is refused here, before setUpInstallation touches anything.
        server = dao::parseServerAddress(*request.server);
        if (!server)
            throw CLI::ValidationError("--server", "give the server as HOST[:PORT]/DBNAME (HOST may be a socket folder)");
    }
    const auto made = setUpInstallation(installation, profile, request.force, server);
    std::cout << (over ? "Installed Quillmark again in " : "Installed Quillmark in ") << installation.root().string()
              << " for the profile " << profile << ":\n";
    // Each description returned by setUpInstallation is printed indented, in the order the steps
    // ran.
    for (const auto& line : made) std::cout << "  " << line << "\n";
    std::cout << "The next mail session (qm outlook) is the first start.\n";
}

}  // namespace

void defineInstallCommand(CLI::App& command, const GlobalOptions& options) {
    auto request = std::make_shared<InstallRequest>();
    // --force and --add-profile exclude each other through the option pointer, and --server
    // excludes --add-profile by name.
    auto* force = command.add_flag("--force", request->force,
                                   "Install over an existing installation (its database is made anew)");
    command
        .add_flag("--add-profile", request->addProfile,
                  "Add the profile named by --profile to an existing installation, with a message store of its own")
        ->excludes(force);
    command
        .add_option("--server", request->server,
                     "Keep the database on a PostgreSQL server, HOST[:PORT]/DBNAME (HOST a name, an address or a "
                     "socket folder); a team's database there is joined, an empty one gets the tables")
        ->excludes("--add-profile");
    command.footer("An installation remembers the profile it is installed for (--profile, else Outlook): every\n"
                   "command uses that profile unless --profile names another the installation has.");
    command.callback([request, &options] { runInstall(*request, options); });
}

}  // namespace qm
