// qm help [COMMAND]...: the commands and options, or one command's help as COMMAND --help gives it.

#include "apps/qm/commands.h"
#include "apps/qm/suggestion/suggestion.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace qm {

namespace {

const CLI::App* subcommandNamed(const CLI::App& parent, const std::string& name) {
    const auto found = parent.get_subcommands([&name](const CLI::App* sub) { return sub->check_name(name); });
    return found.empty() ? nullptr : found.front();
}

// Each word names a subcommand of the one before: `qm help import mail`.
void printHelp(const CLI::App& root, const std::vector<std::string>& words) {
    const CLI::App* command = &root;
    std::string path = root.get_name();
    std::string asked;
    for (const auto& word : words) {
        asked += (asked.empty() ? "" : " ") + word;
        const CLI::App* named = subcommandNamed(*command, word);
        if (!named) {
            std::vector<std::string> names;
            for (const CLI::App* sub : command->get_subcommands({})) names.push_back(sub->get_name());
            throw CLI::ValidationError("help", "there is no command " + asked + didYouMean(word, names));
        }
        command = named;
        path += " " + command->get_name();
    }
    // Made by hand: the root's help() would describe the selected "help" subcommand instead.
    std::cout << command->get_formatter()->make_help(command, path, CLI::AppFormatMode::Normal);
}

}  // namespace

void defineHelpCommand(CLI::App& command, const GlobalOptions&) {
    auto words = std::make_shared<std::vector<std::string>>();
    command.add_option("COMMAND", *words, "A command, or a command and its subcommand (import mail)")->default_str("");
    const CLI::App& root = *command.get_parent();
    command.callback([&root, words] { printHelp(root, *words); });
}

}  // namespace qm
