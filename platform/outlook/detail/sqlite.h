#pragma once
// A thin owner of one SQLCipher connection and its statements. Values always go in as bound
// parameters, never as text spliced into a statement.

#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outlook::detail {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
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
};

class Connection {
public:
    // Opens or creates the file; a busy file is waited for rather than failed.
    explicit Connection(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    void execute(std::string_view sql);
    std::int64_t lastInsertId() const;
    // Changes whenever another connection has committed to the file.
    std::int64_t dataVersion();

private:
    sqlite3* db_ = nullptr;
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

}  // namespace outlook::detail
