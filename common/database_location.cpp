/*
 * Decides where the configured database is and how to open it: a server address gives a connect
 * text carrying the password setting, otherwise the configured path is mapped to a host file and
 * paired with the desktop password's connect text.
 */
#include "common/database_location.h"

#include "common/directories.h"
#include "db/password.h"
#include "platform/runtime/error.h"

#include <cstdlib>

namespace common {

std::string serverConnectText(const dao::ServerAddress& address) {
    return dao::serverConnect(address, db::passwordSetting().value_or(""));
}

DatabaseLocation databaseLocation(const Configuration& state) {
    DatabaseLocation location;
    if (const auto address = serverOf(state)) {
        location.connect = serverConnectText(*address);
        location.shown = dao::describe(*address);
        location.server = true;
        // Returning here leaves file empty, so OpenDatabase gets an empty path and only the
        // connect text.
        return location;
    }
    location.shown = databasePath(state);
    try {
        location.file = hostPath(location.shown);
    } catch (const runtime::RuntimeError&) {
    }
    location.connect = db::connectText(db::databasePassword());
    return location;
}

dao::DatabasePtr openDatabaseAt(const DatabaseLocation& location, bool readOnly) {
    return dao::OpenDatabase(location.file, false, readOnly, location.connect);
}

}  // namespace common
