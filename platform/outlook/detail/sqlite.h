#pragma once
// A thin owner of one SQLCipher connection and its statements. Values always go in as bound
// parameters, never as text spliced into a statement.

#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace outlook::detail {

class StatementCache;

class Statement {
public:
    // A statement of the cache, handed back to it (reset) when this one ends; home is the cache's
    // list of idle statements of its text, when it has one.
    Statement(sqlite3* db, sqlite3_stmt* stmt, StatementCache* cache, std::vector<sqlite3_stmt*>* home = nullptr);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    // Positions are 1-based, as SQLite counts them.
    Statement& bind(int position, std::int64_t value);
    Statement& bind(int position, int value) { return bind(position, std::int64_t{value}); }
    Statement& bind(int position, double value);
    Statement& bind(int position, std::string_view text);
    Statement& bind(int position, const char* text) { return bind(position, std::string_view(text)); }
    Statement& bind(int position, const std::string& text) { return bind(position, std::string_view(text)); }
    // Text that stays as it is until the statement is run and reset, bound without a copy.
    Statement& bindLasting(int position, std::string_view text);
    Statement& bindBlob(int position, const std::vector<unsigned char>& bytes);
    Statement& bindNull(int position);

    // True while a row is there; false once done.
    bool step();
    // Runs a statement that returns no rows, then makes it ready to run again.
    void run();
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::vector<unsigned char> blob(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    StatementCache* cache_ = nullptr;
    std::vector<sqlite3_stmt*>* home_ = nullptr;
};

// The statements of one connection, prepared once and kept by their SQL text. A statement in
// use is lent out; asking for the same text again meanwhile prepares a second one.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    Statement lend(std::string_view sql);
    void giveBack(sqlite3_stmt* stmt, std::vector<sqlite3_stmt*>* home);

private:
    // Enough for every statement the store writes, and for the filters of a session.
    static constexpr std::size_t Kept = 512;
    // Looks a text up without copying it: a statement of many rows has a long one.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    sqlite3* db_;
    // A list of idle statements stays where it is while the map grows, so a statement lent goes
    // back to its own without the text being looked up again.
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TextHash, std::equal_to<>> idle_;
    std::size_t kept_ = 0;
};

class Connection {
public:
    // Opens or creates the file; a busy file is waited for rather than failed.
    explicit Connection(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Statement prepare(std::string_view sql) { return cache_->lend(sql); }
    void execute(std::string_view sql);
    std::int64_t lastInsertId() const;
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
    // Changes whenever another connection has committed to the file.
    std::int64_t dataVersion();
    // Whether a commit waits for its log to reach the disk (checkpoints always do). Without, the
    // log is checkpointed every few thousand pages, and beforeCheckpoint runs first; when it
    // raises, that checkpoint waits for a later commit.
    void syncEachCommit(bool sync, std::function<void()> beforeCheckpoint = {});
    // Puts what was committed to the log on the disk.
    void syncLog();

private:
    static int afterUnsyncedCommit(void* self, sqlite3* db, const char* name, int logPages);

    sqlite3* db_ = nullptr;
    std::unique_ptr<StatementCache> cache_;
    std::function<void()> beforeCheckpoint_;
};

// BEGIN IMMEDIATE: a writer takes the write lock at once, so two writers queue on the busy
// timeout instead of failing on a lock upgrade. Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// Several reads that see one state of the store, and take its read lock once instead of once
// for each statement. Inside a transaction already open it does nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& connection_;
    bool began_ = false;
};

// A step inside an open transaction that fails alone: rolled back to where it began unless
// released, while the transaction goes on.
class Savepoint {
public:
    explicit Savepoint(Connection& connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace outlook::detail
