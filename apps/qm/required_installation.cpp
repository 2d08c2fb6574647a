/*
 * Checks, before a command opens anything, that the chosen root holds an installation and settles
 * which mail profile the command uses. A --profile must match one of the profile names exactly;
 * without one, the default profile is taken. Every refusal is a UserError that names the root,
 * says which profiles exist or which is closest, and ends with the qm install or --profile step to
 * take next.
 */
#include "apps/qm/required_installation.h"

#include "apps/qm/installation_setup.h"
#include "apps/qm/suggestion/suggestion.h"
#include "platform/outlook/profiles.h"

#include <algorithm>

namespace qm {

namespace {

// Joins with commas, e.g. {"A", "B"} gives "A, B"; an empty list gives an empty string.
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string chosenProfile(const win::Installation& installation, const std::optional<std::string>& asked) {
    const std::string where = "the installation in " + installation.root().string();
    const auto names = outlook::profileNames();
    if (asked) {
        if (std::find(names.begin(), names.end(), *asked) != names.end()) return *asked;
        const std::string refusal = where + " has no profile \"" + *asked + "\"";
        const std::string suggestion = didYouMean(*asked, names);
        // A close name, when there is one, replaces both the list of profiles and the install
        // hint.
        if (!suggestion.empty()) throw UserError(refusal + suggestion);
        throw UserError(refusal + (names.empty() ? "" : " (its profiles: " + listed(names) + ")") +
                        "; qm install --profile \"" + *asked + "\" --add-profile adds it");
    }
    if (auto profile = outlook::defaultProfile()) return *profile;
    if (names.empty())
        throw UserError(where + " has no mail profile left; qm install --profile NAME --add-profile adds one");
    throw UserError(where + " has the profiles " + listed(names) + " and none is its own; choose one with --profile");
}

}  // namespace

InstalledProfile requireInstallation(const GlobalOptions& options) {
    win::Installation installation = options.installation();
    if (!holdsInstallation(installation))
        throw UserError("there is no installation in " + installation.root().string() + "; " + InstallRemedy);
    const win::ScopedInstallation scope(installation);
    std::string profile = chosenProfile(installation, options.profile);
    return {std::move(installation), std::move(profile)};
}

}  // namespace qm
