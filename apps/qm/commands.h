#pragma once
// Each subcommand registers itself on the application; its callback runs after parsing.

#include "apps/qm/options.h"

#include <CLI/CLI.hpp>

namespace qm {

void addHelpCommand(CLI::App& app);
void addDemoCommand(CLI::App& app, const GlobalOptions& options);

}  // namespace qm
