#pragma once
// The private PostgreSQL server the test run starts (scripts/test_server, the ctest fixture
// test_server), and databases of a test's own on it. The build knows the server's socket folder
// (QM_TEST_SERVER in the environment names another); a test that finds no server fails and says why.

#include "platform/dao/dao.h"

#include <string>

namespace testkit {

// The socket folder of the test run's server; raises std::runtime_error when the run has none.
std::string testServerFolder();

// A new, empty database on the test run's server, dropped when it goes.
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const dao::ServerAddress& address() const { return address_; }
    // The connect text OpenDatabase and CreateDatabase take for it.
    std::string connect() const { return dao::serverConnect(address_); }
    // As `qm install --server` takes it: "FOLDER/NAME".
    std::string text() const { return dao::describe(address_); }

private:
    dao::ServerAddress address_;
};

// Runs a statement of the server's own dialect on a database of the test run's server, as its
// administrator would (stopping connections, counting rows behind the system's back for a check).
void runOnServer(const std::string& database, const std::string& sql);

}  // namespace testkit
