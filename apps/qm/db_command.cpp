#include "apps/qm/commands.h"

#include "db/password.h"
#include "db/tables.h"

#include <iostream>
#include <memory>

namespace qm {

namespace {

// qm db create FILE: a new database with every table, the counter row and the offered fields,
// keyed with the shipped password.
void createDatabase(const std::string& file) {
    auto database = db::createDatabase(file, db::databasePassword());
    const int tables = database->TableDefs().Count();
    database->Close();
    std::cout << "Created " << file << " with " << tables << " tables.\n";
}

}  // namespace

void defineDbCommand(CLI::App& command, const GlobalOptions&) {
    command.require_subcommand(1);
    auto file = std::make_shared<std::string>();
    auto* create = command.add_subcommand("create", "Create a new, empty database with every table");
    create->add_option("FILE", *file, "The database file to make")->required();
    create->callback([file] { createDatabase(*file); });
}

}  // namespace qm
