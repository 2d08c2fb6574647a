/*
 * Registers the db command, which needs exactly one of two subcommands: create makes a new
 * database file, and copy moves a file's contents into a database on a server. Both subcommands
 * write FILE into one shared string that the CLI11 callbacks keep alive after defineDbCommand
 * returns. Each subcommand's function opens its databases with the shipped password, does the
 * work, closes what it opened and prints one line with the counts. Copy checks the server address
 * before it opens anything, and turns a refused copy into a UserError that names the target.
 */
#include "apps/qm/commands.h"

#include "apps/qm/installation_database.h"
#include "apps/qm/options.h"

#include "common/database_location.h"
#include "db/copy.h"
#include "db/password.h"
#include "db/tables.h"
#include "platform/runtime/error.h"

#include <iostream>
#include <memory>

namespace qm {

namespace {

// qm db create FILE: a new database with every table, the counter row and the offered fields,
// keyed with the shipped password.
void createDatabase(const std::string& file) {
    auto database = db::createDatabase(file, db::databasePassword());
    // The tables are counted while the database is still open, because Close comes next.
    const int tables = database->TableDefs().Count();
    database->Close();
    std::cout << "Created " << file << " with " << tables << " tables.\n";
}

// qm db copy FILE --to-server HOST[:PORT]/DBNAME: a team's file moved to an empty database on a
// server, all of it or nothing.
void copyToServer(const std::string& file, const std::string& to) {
    const auto server = dao::parseServerAddress(to);
    // A bad address is reported against the --to-server option, so the person sees which option to
    // fix.
    if (!server) throw CLI::ValidationError("--to-server", "give the server as HOST[:PORT]/DBNAME (HOST may be a socket folder)");
    // The file is keyed with the same shipped password that create uses for a new file.
    auto source = dao::OpenDatabase(file, false, true, db::connectText(db::databasePassword()));
    // The location has no file part; shown is the server's text as it appears in the messages
    // below.
    const common::DatabaseLocation location{
        .file = {}, .connect = common::serverConnectText(*server), .shown = dao::describe(*server), .server = true};
    auto target = openDatabase(location, false);
    db::CopyCount count;
    try {
        count = db::copyDatabase(*source, *target);
    } catch (const std::invalid_argument&) {
        throw UserError("the database " + location.shown +
                        " holds tables already; qm db copy moves a file only into an empty database");
    }
    target->Close();
    source->Close();
    std::cout << "Copied " << count.tables << " tables and " << count.rows << " rows from " << file << " to "
              << location.shown << ".\n";
}

}  // namespace

void defineDbCommand(CLI::App& command, const GlobalOptions&) {
    command.require_subcommand(1);
    // create and copy bind FILE to the same string, and that is safe because only one subcommand
    // runs.
    auto file = std::make_shared<std::string>();
    auto* create = command.add_subcommand("create", "Create a new, empty database with every table");
    create->add_option("FILE", *file, "The database file to make")->required();
    create->callback([file] { createDatabase(*file); });
    auto to = std::make_shared<std::string>();
    auto* copy = command.add_subcommand("copy", "Move a team's database file to an empty database on a PostgreSQL server");
    copy->add_option("FILE", *file, "The database file to copy")->required();
    copy->add_option("--to-server", *to, "The server's database, HOST[:PORT]/DBNAME (HOST a name or socket folder)")
        ->required();
    copy->callback([file, to] { copyToServer(*file, *to); });
}

}  // namespace qm
