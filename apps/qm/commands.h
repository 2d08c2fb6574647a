#pragma once
// Each subcommand lives in its own *_command.cpp and registers itself there, so adding a
// command touches no other file:
//
//     static const qm::CommandRegistration registration{"demo", [](CLI::App& app, const qm::GlobalOptions& options) {...}};

#include "apps/qm/options.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <string>

namespace qm {

using AddCommand = std::function<void(CLI::App& app, const GlobalOptions& options)>;

struct CommandRegistration {
    CommandRegistration(std::string name, AddCommand add);
};

// Adds every registered command to the application, in order of name.
void addRegisteredCommands(CLI::App& app, const GlobalOptions& options);

}  // namespace qm
