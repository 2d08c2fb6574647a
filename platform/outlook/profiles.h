#pragma once
// The mail profiles of the installation, as the mail client's profile list shows them: each has
// its message store in the outlook folder, and one is the default, the profile the client opens
// when it is not told which.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

// The profiles that have a store, sorted by name.
std::vector<std::string> profileNames();

// The default profile: the one recorded, while its store exists; else the only profile, when
// there is one.
std::optional<std::string> defaultProfile();

// Records the profile as the default. A name that cannot name a store raises 52.
void setDefaultProfile(std::string_view profile);

}  // namespace outlook
