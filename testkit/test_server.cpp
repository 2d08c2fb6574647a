/*
 * Connects to the test run's PostgreSQL server through its socket folder and gives each test a
 * database of its own. The folder is checked on every call, and the check fails with advice when
 * no server is running there. runOnServer opens a connection for one statement and closes it
 * again. ServerDatabase creates its database through the postgres maintenance database, because
 * the new one does not exist yet. It drops that database the same way when it goes.
 */
#include "testkit/test_server.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace testkit {

namespace {

constexpr const char* ServerUser = "quillmark";

std::string databaseName() {
    // The process id keeps names apart between test processes, and the atomic counter keeps them
    // apart within one process, even across threads. Examples are qm_test_4711_0, then
    // qm_test_4711_1.
    static std::atomic<int> next{0};
    return "qm_test_" + std::to_string(::getpid()) + "_" + std::to_string(next++);
}

}  // namespace

std::string testServerFolder() {
    // The build's own server unless the environment names another.
    const char* named = std::getenv("QM_TEST_SERVER");
    // An empty variable counts as unset, so the build's folder is used.
    const std::string folder = named && *named ? named : QM_TEST_SERVER;
    // libpq's socket for port 5432 lives in this folder as .s.PGSQL.5432, so its absence means no
    // server is listening here.
    if (::access((folder + "/.s.PGSQL.5432").c_str(), F_OK) != 0)
        throw std::runtime_error("no test server in " + folder +
                                 ": run the test through ctest, whose fixture test_server starts one");
    return folder;
}

void runOnServer(const std::string& database, const std::string& sql) {
    const std::string host = testServerFolder();
    // Both arrays end with nullptr, as PQconnectdbParams requires. The final 0 stops dbname being
    // expanded as a connection string.
    const char* keywords[] = {"host", "dbname", "user", nullptr};
    const char* values[] = {host.c_str(), database.c_str(), ServerUser, nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("test server: " + message);
    }
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    // The message is copied before PQclear, because the pointer it comes from belongs to the
    // result.
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
    // Commands and queries both count as success, so a SELECT run for a check does not throw.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error("test server: " + message);
}

ServerDatabase::ServerDatabase() {
    address_.host = testServerFolder();
    address_.database = databaseName();
    address_.options = std::string("user=") + ServerUser;
    runOnServer("postgres", "CREATE DATABASE " + address_.database);
}

ServerDatabase::~ServerDatabase() {
    try {
        // WITH (FORCE) ends any connections still open to the database, which a plain drop would
        // refuse.
        runOnServer("postgres", "DROP DATABASE IF EXISTS " + address_.database + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A server already stopped takes its databases with it.
    }
}

}  // namespace testkit
