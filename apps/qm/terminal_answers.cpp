/*
 * Parses each --answer string in order. The first one rejected with invalid_argument becomes a CLI
 * validation error naming `shape` and the bad text.
 */
#include "apps/qm/terminal_answers.h"

#include <CLI/CLI.hpp>

#include <stdexcept>

namespace qm {

ui::TerminalOptions answeringOptions(const std::vector<std::string>& answers, std::string_view shape) {
    ui::TerminalOptions options;
    for (const auto& answer : answers) {
        try {
            options.answers.push_back(ui::parseTerminalAnswer(answer));
        } catch (const std::invalid_argument&) {
            throw CLI::ValidationError("--answer", "takes " + std::string(shape) + ", not " + answer);
        }
    }
    return options;
}

}  // namespace qm
