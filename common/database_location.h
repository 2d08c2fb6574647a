#pragma once
// Where the components' database is: the file "\Data\Quillmark.MDB" on the data drive or, for the
// kind "SQLSERVER", the database on a PostgreSQL server that the server items name.

#include "common/configuration.h"
#include "platform/dao/dao.h"

#include <filesystem>
#include <string>

namespace common {

struct DatabaseLocation {
    std::filesystem::path file;  // on this machine; empty for a server's database
    std::string connect;         // what OpenDatabase takes, the password within (never show it)
    std::string shown;           // for messages: the path as configured, or HOST:PORT/DATABASE
    bool server = false;
};

// The configuration's database. For a file, hostPath's failure (an unreadable drive) leaves the
// file empty; whether the file exists is the caller's question.
DatabaseLocation databaseLocation(const Configuration& state);

// The connect text of a server's database: the password setting when the installation sets one
// ($QUILLMARK_DB_PASSWORD), else none, so that libpq takes the user's ~/.pgpass.
std::string serverConnectText(const dao::ServerAddress& address);

dao::DatabasePtr openDatabaseAt(const DatabaseLocation& location, bool readOnly);

}  // namespace common
