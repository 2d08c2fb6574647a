#include "apps/qm/commands.h"

#include <iostream>

namespace qm {

namespace {
const CommandRegistration registration{"help", [](CLI::App& app, const GlobalOptions&) {
    auto* help = app.add_subcommand("help", "Show the commands and options");
    // The root's own help: app.help() would describe the selected "help" subcommand instead.
    help->callback([&app] { std::cout << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal); });
}};
}  // namespace

}  // namespace qm
