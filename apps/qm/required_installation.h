#pragma once
// What a command that works on an existing installation checks before it opens anything: under a
// root that holds none it refuses, says how to make one and leaves the root as it found it.

#include "platform/win/installation.h"

#include <string>

namespace qm {

// How every such refusal ends.
inline constexpr const char* InstallRemedy = "Run qm install";

// Raises UserError unless the profile has a message store in the installation.
void requireMessageStore(const win::Installation& installation, const std::string& profile);

}  // namespace qm
