/*
 * Each CommandRegistration appends its name and adder to a function-local static list, which is
 * built on first use, so registrations made by other files' static objects find it ready.
 * addRegisteredCommands sorts a copy by name and runs every adder.
 */
#include "apps/qm/commands.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qm {

namespace {
std::vector<std::pair<std::string, AddCommand>>& registered() {
    static std::vector<std::pair<std::string, AddCommand>> commands;
    return commands;
}
}  // namespace

CommandRegistration::CommandRegistration(std::string name, AddCommand add) {
    registered().emplace_back(std::move(name), std::move(add));
}

void addRegisteredCommands(CLI::App& app, const GlobalOptions& options) {
    auto commands = registered();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, add] : commands) add(app, options);
}

}  // namespace qm
