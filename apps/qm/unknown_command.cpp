/*
 * Walks argv down the command tree to find the first word that names no subcommand, skipping
 * options and their values. It returns a refusal with a did-you-mean suggestion, or nothing
 * wherever the parser's own message should be used.
 */
#include "apps/qm/unknown_command.h"

#include "apps/qm/suggestion/suggestion.h"

namespace qm {

namespace {

bool takesPositionals(const CLI::App& command) {
    return !command.get_options([](const CLI::Option* option) { return option->get_positional(); }).empty();
}

}  // namespace

std::optional<std::string> unknownCommandMessage(const CLI::App& app, int argc, const char* const* argv) {
    const CLI::App* current = &app;
    for (int at = 1; at < argc; ++at) {
        const std::string word = argv[at];
        // After -- every word is positional, so no later word can name a command.
        if (word == "--") return std::nullopt;
        if (word.starts_with("-")) {
            // An option written with = carries its value in the same word. Only a bare option that
            // expects a value takes the next word, e.g. `--answer x=y` skips x=y.
            const CLI::Option* option = word.find('=') == std::string::npos ? current->get_option_no_throw(word) : nullptr;
            if (option && option->get_items_expected_min() > 0) ++at;  // its value
            continue;
        }
        const auto subcommands = current->get_subcommands({});
        // A command with no subcommands takes the word as an argument or leaves the error to the
        // parser.
        if (subcommands.empty()) return std::nullopt;
        const CLI::App* named = nullptr;
        std::vector<std::string> names;
        for (const CLI::App* subcommand : subcommands) {
            if (subcommand->check_name(word)) named = subcommand;
            names.push_back(subcommand->get_name());
        }
        if (named) {
            current = named;
            continue;
        }
        // A command that takes positionals may read the word as one, so it is not refused here.
        if (takesPositionals(*current)) return std::nullopt;
        // The wording depends on depth: the top level says "there is no command", and a nested
        // command names itself.
        const std::string refusal = current == &app ? "there is no command " + word
                                                    : current->get_name() + " has no subcommand " + word;
        return refusal + didYouMean(word, names);
    }
    return std::nullopt;
}

}  // namespace qm
