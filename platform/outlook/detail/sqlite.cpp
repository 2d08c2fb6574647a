#include "platform/outlook/detail/sqlite.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace outlook::detail {

namespace {

constexpr int BusyTimeoutMs = 30'000;

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    runtime::raise(runtime::err::OperationFailed,
                   "The message store failed (" + std::string(what) + "): " + sqlite3_errmsg(db));
}

// fold_case(text): the text as filters compare it (a text too long to have a key).
void foldCaseOf(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const std::string folded =
        runtime::foldCase(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(arguments[0]))));
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

// Before the engine's first use in the process: its count of the memory in use, which nothing
// here reads, takes a lock around every allocation of every statement.
void configureEngineOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);  // refused, harmlessly, once the engine has started
        return true;
    }();
    (void)configured;
}

}  // namespace

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, StatementCache* cache, std::vector<sqlite3_stmt*>* home)
    : db_(db), stmt_(stmt), cache_(cache), home_(home) {}

Statement::~Statement() {
    if (stmt_) cache_->giveBack(stmt_, home_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), cache_(other.cache_), home_(other.home_) {
    other.stmt_ = nullptr;
}

StatementCache::~StatementCache() {
    for (auto& [sql, statements] : idle_) {
        for (sqlite3_stmt* stmt : statements) sqlite3_finalize(stmt);
    }
}

Statement StatementCache::lend(std::string_view sql) {
    const auto found = idle_.find(sql);
    std::vector<sqlite3_stmt*>* home = found == idle_.end() ? nullptr : &found->second;
    if (home && !home->empty()) {
        sqlite3_stmt* stmt = home->back();
        home->pop_back();
        --kept_;
        return Statement(db_, stmt, this, home);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(db_, "prepare");
    }
    return Statement(db_, stmt, this, home);
}

void StatementCache::giveBack(sqlite3_stmt* stmt, std::vector<sqlite3_stmt*>* home) {
    // Reset, so a statement left mid-way holds no read transaction open while it waits.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (kept_ >= Kept) {
        sqlite3_finalize(stmt);
        return;
    }
    if (!home) home = &idle_[sqlite3_sql(stmt)];
    home->push_back(stmt);
    ++kept_;
}

Statement& Statement::bind(int position, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, position, value) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int position, double value) {
    if (sqlite3_bind_double(stmt_, position, value) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

Statement& Statement::bind(int position, std::string_view text) {
    if (sqlite3_bind_text(stmt_, position, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bindLasting(int position, std::string_view text) {
    if (sqlite3_bind_text(stmt_, position, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bindBlob(int position, const std::vector<unsigned char>& bytes) {
    // An empty blob is still a blob, not Null.
    static const unsigned char none = 0;
    if (sqlite3_bind_blob(stmt_, position, bytes.empty() ? &none : bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        fail(db_, "bind");
    }
    return *this;
}

Statement& Statement::bindNull(int position) {
    if (sqlite3_bind_null(stmt_, position) != SQLITE_OK) fail(db_, "bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "step");
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
    const auto* data = sqlite3_column_text(stmt_, column);
    if (!data) return {};
    return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::vector<unsigned char> Statement::blob(int column) const {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    if (!data || size <= 0) return {};
    return std::vector<unsigned char>(data, data + size);
}

Connection::Connection(const std::filesystem::path& file) {
    configureEngineOnce();
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        runtime::raise(runtime::err::PathFileAccess, "Cannot open the message store " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // WAL lets a reader go on while another process writes; FULL makes a commit durable.
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    execute("PRAGMA foreign_keys=ON");
    // Pages kept (KiB): an item read is saved again from memory, and the pages every save
    // touches stay.
    execute("PRAGMA cache_size=-16384");
    sqlite3_create_function_v2(db_, "fold_case", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldCaseOf, nullptr,
                               nullptr, nullptr);
    cache_ = std::make_unique<StatementCache>(db_);
}

Connection::~Connection() {
    cache_.reset();
    sqlite3_close(db_);
}

void Connection::execute(std::string_view sql) {
    // Every statement of the text, not only the first.
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string what = message ? message : "unknown";
        sqlite3_free(message);
        runtime::raise(runtime::err::OperationFailed, "The message store failed (execute): " + what);
    }
}

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

std::int64_t Connection::dataVersion() {
    Statement statement = prepare("PRAGMA data_version");
    statement.step();
    return statement.integer(0);
}

void Connection::syncEachCommit(bool sync, std::function<void()> beforeCheckpoint) {
    execute(sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    if (sync) {
        beforeCheckpoint_ = nullptr;
        execute("PRAGMA wal_autocheckpoint=1000");
        return;
    }
    beforeCheckpoint_ = std::move(beforeCheckpoint);
    sqlite3_wal_hook(db_, &Connection::afterUnsyncedCommit, this);
}

// In place of the engine's own checkpoint after a commit. A checkpoint of a log not synced yet
// waits for the whole log to reach the disk: fewer and larger ones wait less, and write a page
// changed by many commits once.
int Connection::afterUnsyncedCommit(void* self, sqlite3* db, const char* name, int logPages) {
    constexpr int CheckpointPages = 4000;
    if (logPages < CheckpointPages) return SQLITE_OK;
    auto* connection = static_cast<Connection*>(self);
    try {
        if (connection->beforeCheckpoint_) connection->beforeCheckpoint_();
    } catch (...) {
        return SQLITE_OK;
    }
    sqlite3_wal_checkpoint(db, name);
    return SQLITE_OK;
}

void Connection::syncLog() {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods) return;
    if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
        runtime::raise(runtime::err::OperationFailed, "The message store failed (sync): its log did not reach the disk.");
    }
}

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.prepare("BEGIN IMMEDIATE").run(); }

Transaction::~Transaction() {
    if (!done_) {
        try {
            connection_.execute("ROLLBACK");
        } catch (...) {
            // A failed rollback leaves SQLite to roll back when the connection closes.
        }
    }
}

void Transaction::commit() {
    connection_.prepare("COMMIT").run();
    done_ = true;
}

ReadTransaction::ReadTransaction(Connection& connection) : connection_(connection) {
    if (connection_.inTransaction()) return;
    connection_.prepare("BEGIN").run();
    began_ = true;
}

ReadTransaction::~ReadTransaction() {
    if (!began_) return;
    try {
        connection_.prepare("COMMIT").run();
    } catch (...) {
        // Nothing was written: ending it either way lets the read lock go.
        try {
            connection_.execute("ROLLBACK");
        } catch (...) {
            // A read that cannot end leaves SQLite to end it when the connection closes.
        }
    }
}

Savepoint::Savepoint(Connection& connection) : connection_(connection) { connection_.prepare("SAVEPOINT step").run(); }

Savepoint::~Savepoint() {
    if (done_) return;
    try {
        connection_.prepare("ROLLBACK TO step").run();
        connection_.prepare("RELEASE step").run();
    } catch (...) {
        // The transaction around it ends the step's changes when it rolls back.
    }
}

void Savepoint::release() {
    connection_.prepare("RELEASE step").run();
    done_ = true;
}

}  // namespace outlook::detail
