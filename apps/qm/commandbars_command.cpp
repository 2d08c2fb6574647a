#include "apps/qm/commands.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"

#include "platform/outlook/namespace.h"
#include "platform/outlook/session/command_bar_listing.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/win/installation.h"

#include <iostream>

namespace qm {

namespace {

void runCommandBars(const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    auto ns = outlook::Namespace::openProfile(installed.profile);
    // The bars as the next session of the mail client starts with them: nothing temporary is left.
    const auto lines = outlook::keptCommandBarLines(*outlook::CommandBars::openMainWindow(*ns));
    if (lines.empty()) std::cout << "The main window keeps no command bars or controls of its own.\n";
    for (const auto& line : lines) std::cout << printable(line) << "\n";
    // The add-in builds its commands at every start and takes them away at the end, so they are
    // never among these; people looking for them are sent where they are.
    std::cout << "The add-in's toolbar and menu entries exist only while a mail session runs; "
                 "qm outlook buttons lists them as the session shows them.\n";
}

}  // namespace

void defineCommandBarsCommand(CLI::App& command, const GlobalOptions& options) {
    command.callback([&options] { runCommandBars(options); });
}

}  // namespace qm
