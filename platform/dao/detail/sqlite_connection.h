#pragma once
// The file engine: one open SQLCipher connection.

#include "platform/dao/detail/connection.h"
#include "platform/dao/detail/log_syncer.h"

#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

class SqliteConnection : public Connection {
public:
    // Opens (or makes) the file; raises on failure.
    SqliteConnection(const std::string& path, Opening opening, bool exclusive, const std::string& password);
    ~SqliteConnection() override;

    bool isOpen() const override { return db_ != nullptr; }
    void close() override;
    bool readOnly() const override { return readOnly_; }

    Statement prepare(const std::string& sql) override;
    long execute(const std::string& sql) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    void syncInBackground(bool on) override;
    void awaitSyncs() override;
    int transactionDepth() const override { return transactionDepth_; }

    std::int64_t lastInsertRowid() override;
    long changes() const override;
    std::vector<std::string> queryPlan(const std::string& sql,
                                       const std::vector<LiteralParameter>& literals) override;

    // Raises the desktop engine's error for a failure of the engine.
    [[noreturn]] void fail(int code) const;
    // Prepared statements by their text; one in use is taken out with its text, and put back as it is.
    using IdleStatements = std::unordered_map<std::string, sqlite3_stmt*>;
    // A statement the cache may keep for its text.
    void giveBack(IdleStatements::node_type statement);

protected:
    std::vector<std::shared_ptr<TableInfo>> loadTables() override;

private:
    static int afterCommit(void* self, sqlite3* db, const char* name, int logFrames);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool readOnly_ = false;
    int backgroundSyncs_ = 0;
    std::unique_ptr<LogSyncer> syncer_;  // while commits are synced in the background
    IdleStatements idle_;  // prepared statements not in use
    int transactionDepth_ = 0;
};

// The engine's message for a failure, for descriptions.
std::string engineMessage(int code);

}  // namespace dao::detail
