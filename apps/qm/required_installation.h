#pragma once
// What a command that works on an existing installation checks before it opens anything: the root
// holds an installation, and the profile it is to use has its message store there. A refusal says
// what exists and how to go on, and leaves the root as it found it.

#include "apps/qm/options.h"
#include "platform/win/installation.h"

#include <string>

namespace qm {

// How a refusal of a root without an installation ends.
inline constexpr const char* InstallRemedy = "run qm install first";

// The profile `qm install` gives an installation when it is not told one.
inline constexpr const char* FirstProfile = "Outlook";

struct InstalledProfile {
    win::Installation installation;
    std::string profile;
};

// The installation under the chosen root and its profile: --profile when that profile has a store
// there, else the profile the installation was made for. Raises UserError otherwise.
InstalledProfile requireInstallation(const GlobalOptions& options);

}  // namespace qm
