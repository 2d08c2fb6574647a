#pragma once
// The subcommands of qm. main.cpp lists them in one table, each with its name and one-line
// description; the function named there, in the command's own *_command.cpp, gives the
// subcommand made from that entry its options and its work.

#include "apps/qm/options.h"

#include <CLI/CLI.hpp>

namespace qm {

void defineAccountCommand(CLI::App& command, const GlobalOptions& options);
void defineActivityCommand(CLI::App& command, const GlobalOptions& options);
void defineAssociateCommand(CLI::App& command, const GlobalOptions& options);
void defineCommandBarsCommand(CLI::App& command, const GlobalOptions& options);
void defineContactCommand(CLI::App& command, const GlobalOptions& options);
void defineDbCommand(CLI::App& command, const GlobalOptions& options);
void defineDemoCommand(CLI::App& command, const GlobalOptions& options);
void defineFoldersCommand(CLI::App& command, const GlobalOptions& options);
void defineHelpCommand(CLI::App& command, const GlobalOptions& options);
void defineHistoryCommand(CLI::App& command, const GlobalOptions& options);
void defineImportCommand(CLI::App& command, const GlobalOptions& options);
void defineInstallCommand(CLI::App& command, const GlobalOptions& options);
void defineItemsCommand(CLI::App& command, const GlobalOptions& options);
void defineMacroCommand(CLI::App& command, const GlobalOptions& options);
void defineMastersCommand(CLI::App& command, const GlobalOptions& options);
void defineNoteCommand(CLI::App& command, const GlobalOptions& options);
void defineOpportunityCommand(CLI::App& command, const GlobalOptions& options);
void defineOutlookCommand(CLI::App& command, const GlobalOptions& options);
void defineSearchCommand(CLI::App& command, const GlobalOptions& options);
void defineSchemaCommand(CLI::App& command, const GlobalOptions& options);
void defineSqlCommand(CLI::App& command, const GlobalOptions& options);
void defineTaskCommand(CLI::App& command, const GlobalOptions& options);
void defineSyncCommand(CLI::App& command, const GlobalOptions& options);

}  // namespace qm
