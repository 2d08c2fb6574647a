#pragma once
// The server engine: one connection to a database on a PostgreSQL server through libpq. The
// dialect is translated for it (Engine::Server); its rows carry a row identifier named rowid as
// the file's do; writers of a step take one lock shared by every writer of the database.

#include "platform/dao/detail/connection.h"

#include <string>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

namespace dao::detail {

// The libpq keywords and values of a connection (host, port, dbname, password, ...).
using ServerParameters = std::vector<std::pair<std::string, std::string>>;

class ServerConnection : public Connection {
public:
    // Connects, and makes the engine's functions (server_functions.h) when the database lacks
    // them; raises 3043 with the server's message when it cannot.
    ServerConnection(const ServerParameters& parameters, Opening opening);
    ~ServerConnection() override;

    Engine engine() const override { return Engine::Server; }
    bool isOpen() const override { return conn_ != nullptr; }
    void close() override;
    bool readOnly() const override { return readOnly_; }

    Statement prepare(const std::string& sql) override;
    long execute(const std::string& sql) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    void syncInBackground(bool) override {}
    void awaitSyncs() override {}
    int transactionDepth() const override { return transactionDepth_; }

    std::int64_t lastInsertRowid() override;
    long changes() const override { return changes_; }
    std::vector<std::string> queryPlan(const std::string& sql,
                                       const std::vector<LiteralParameter>& literals) override;

    // Whether the database holds no table yet.
    bool empty();

    pg_conn* handle() const { return conn_; }
    void setChanges(long changes) { changes_ = changes; }
    // Raises the desktop engine's error for a failed result (consumed) or a lost connection.
    [[noreturn]] void fail(pg_result* result);

protected:
    std::vector<std::shared_ptr<TableInfo>> loadTables() override;

private:
    void run(const char* sql);
    void installFunctions();

    pg_conn* conn_ = nullptr;
    bool readOnly_ = false;
    int transactionDepth_ = 0;
    long changes_ = 0;
};

}  // namespace dao::detail
