#pragma once
// A word of the command line that should name a command and names none (`qm improt`,
// `qm import mial`), found so that the refusal can say what was meant.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace qm {

// "there is no command improt; did you mean import?", for the first such word; nothing when every
// command word is known and the parser's own message says what is wrong.
std::optional<std::string> unknownCommandMessage(const CLI::App& app, int argc, const char* const* argv);

}  // namespace qm
