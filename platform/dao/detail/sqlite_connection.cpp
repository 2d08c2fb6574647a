#include "platform/dao/detail/sqlite_connection.h"

#include "platform/dao/dao.h"
#include "platform/dao/detail/interrupt.h"
#include "platform/dao/detail/jet_functions.h"
#include "platform/dao/detail/names.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace dao::detail {

namespace {

// The whole number SQLite reads in a literal without a point or an exponent, when it fits.
std::optional<std::int64_t> wholeNumberOf(const std::string& text) {
    if (text.find_first_of(".eE") != std::string::npos) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

namespace err = runtime::err;
using runtime::raise;

constexpr std::size_t MaxIdleStatements = 256;
constexpr long CacheKilobytes = 16384;
// The engine's own point for a checkpoint after a commit, in frames of its log.
constexpr int CheckpointFrames = 1000;

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// A log with its index beside the file: another connection's, which a reader goes through.
bool hasLiveLog(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path + "-wal", ec) && std::filesystem::exists(path + "-shm", ec);
}

// The file as a URI saying it never changes while open (the engine then makes no -wal or -shm).
std::string immutableUri(const std::string& path) {
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char Hex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += {'%', Hex[byte >> 4], Hex[byte & 0xF]};
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// The pages of the open file: 0 for an empty one, -1 when the engine cannot tell.
std::int64_t pagesOf(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    std::int64_t pages = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        pages = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return pages;
}

// The name after a prefix of an engine message ("no such table: main.X" gives X).
std::string nameAfter(const std::string& message, std::string_view prefix) {
    std::string name = message.substr(prefix.size());
    if (auto dot = name.rfind('.'); dot != std::string::npos && name.rfind("main.", 0) == 0) name = name.substr(dot + 1);
    return name;
}

}  // namespace

std::string engineMessage(int code) { return sqlite3_errstr(code); }

// ---- Statement

namespace {

class SqliteStatement : public StatementBackend {
public:
    SqliteStatement(SqliteConnection& connection, SqliteConnection::IdleStatements::node_type kept)
        : connection_(&connection), statement_(kept.mapped()), kept_(std::move(kept)) {}
    ~SqliteStatement() override;
    void bind(int index, const runtime::Variant& value) override;
    void bindInt64(int index, std::int64_t value) override;
    void bindInt64(const char* name, std::int64_t value) override;
    void bindLiterals(const std::vector<LiteralParameter>& literals) override;
    bool step() override;
    int columnCount() const override;
    int parameterCount() const override;
    runtime::Variant column(int index, ColumnKind kind) const override;
    std::int64_t columnInt64(int index) const override;
    std::string columnText(int index) const override;

private:
    SqliteConnection* connection_;
    sqlite3_stmt* statement_;
    SqliteConnection::IdleStatements::node_type kept_;  // the statement with its text
};

}  // namespace

SqliteStatement::~SqliteStatement() {
    if (!statement_) return;  // a text without a statement
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    connection_->giveBack(std::move(kept_));
}

void SqliteStatement::bind(int index, const runtime::Variant& value) {
    using runtime::VariantKind;
    int rc = SQLITE_OK;
    switch (value.kind()) {
        case VariantKind::Empty:
        case VariantKind::Null: rc = sqlite3_bind_null(statement_, index); break;
        case VariantKind::Boolean: rc = sqlite3_bind_int(statement_, index, value.asBoolean() ? -1 : 0); break;
        case VariantKind::Long: rc = sqlite3_bind_int64(statement_, index, value.asLong()); break;
        case VariantKind::Double: rc = sqlite3_bind_double(statement_, index, value.asDouble()); break;
        case VariantKind::Date: rc = sqlite3_bind_double(statement_, index, value.asDate().serial); break;
        case VariantKind::String: {
            const std::string& text = value.asString();
            rc = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case VariantKind::Object: raise(err::TypeMismatch);
    }
    if (rc != SQLITE_OK) connection_->fail(rc);
}

void SqliteStatement::bindInt64(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(statement_, index, value);
    if (rc != SQLITE_OK) connection_->fail(rc);
}

void SqliteStatement::bindInt64(const char* name, std::int64_t value) {
    bindInt64(sqlite3_bind_parameter_index(statement_, name), value);
}

void SqliteStatement::bindLiterals(const std::vector<LiteralParameter>& literals) {
    for (const auto& literal : literals) {
        const int index = sqlite3_bind_parameter_index(statement_, literal.name.c_str());
        if (index == 0) continue;  // a part of the select this statement does not hold
        const std::string& value = literal.value;
        int rc = SQLITE_OK;
        if (!literal.number) {
            rc = sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        } else if (const auto whole = wholeNumberOf(value)) {
            rc = sqlite3_bind_int64(statement_, index, *whole);
        } else {
            rc = sqlite3_bind_double(statement_, index, std::strtod(value.c_str(), nullptr));
        }
        if (rc != SQLITE_OK) connection_->fail(rc);
    }
}

bool SqliteStatement::step() {
    stopIfInterrupted();
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(statement_);
    connection_->fail(rc);
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(statement_); }

int SqliteStatement::parameterCount() const { return sqlite3_bind_parameter_count(statement_); }

std::int64_t SqliteStatement::columnInt64(int index) const { return sqlite3_column_int64(statement_, index); }

std::string SqliteStatement::columnText(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))) : std::string();
}

runtime::Variant SqliteStatement::column(int index, ColumnKind kind) const {
    const int type = sqlite3_column_type(statement_, index);
    if (type == SQLITE_NULL) return runtime::Null;
    const bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    switch (kind) {
        case ColumnKind::Text:
        case ColumnKind::Memo:
            if (type == SQLITE_FLOAT)
                return runtime::toText(sqlite3_column_double(statement_, index), runtime::Locale::fallback());
            return columnText(index);
        case ColumnKind::Number:
            if (numeric) return sqlite3_column_double(statement_, index);
            return columnText(index);
        case ColumnKind::Long:
            if (type == SQLITE_INTEGER) return static_cast<std::int64_t>(sqlite3_column_int64(statement_, index));
            if (type == SQLITE_FLOAT) {
                double d = sqlite3_column_double(statement_, index);
                if (d == std::floor(d) && std::fabs(d) < 9e15) return static_cast<std::int64_t>(d);
                return d;
            }
            return columnText(index);
        case ColumnKind::Date:
            if (numeric) return runtime::DateValue{sqlite3_column_double(statement_, index)};
            return columnText(index);
        case ColumnKind::Boolean:
            if (numeric) return sqlite3_column_double(statement_, index) != 0;
            return columnText(index);
        case ColumnKind::Unknown:
            if (type == SQLITE_INTEGER) return static_cast<std::int64_t>(sqlite3_column_int64(statement_, index));
            if (type == SQLITE_FLOAT) return sqlite3_column_double(statement_, index);
            return columnText(index);
    }
    return columnText(index);
}

// ---- Connection

SqliteConnection::SqliteConnection(const std::string& path, Opening opening, bool exclusive, const std::string& password)
    : path_(path), readOnly_(opening == Opening::ReadOnly || opening == Opening::Unwritable) {
    const bool create = opening == Opening::Create;
    int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create) flags |= SQLITE_OPEN_CREATE;
    std::string name = path;
    if (opening == Opening::Unwritable && !hasLiveLog(path)) {
        // A reader of a WAL file makes -wal and -shm with the file's own permissions; read-only ones
        // left behind keep every later writer out. Without a log nothing can change under us, so the
        // engine is told so and makes nothing.
        name = immutableUri(path);
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : engineMessage(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        raise(err::DiskOrNetworkError, message);
    }
    sqlite3_extended_result_codes(db_, 0);
    if (!password.empty()) {
        rc = sqlite3_key(db_, password.data(), static_cast<int>(password.size()));
        if (rc != SQLITE_OK) {
            close();
            raise(err::JetReserved, engineMessage(rc));
        }
        // Pages of 4 KiB (SQLCipher 3 has 1 KiB): shallower indexes, fewer pages to decrypt per
        // lookup and per commit. The encrypted header does not record it, so every opening says it.
        sqlite3_exec(db_, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    } else if (create) {
        sqlite3_exec(db_, "PRAGMA page_size = 4096", nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(db_, BusyTimeoutMilliseconds);
    // The first read tells a wrong password, or a file that is no database, from a good one. The
    // engine takes an empty file for a new database; only Create may make one.
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !create && pagesOf(db_) == 0) rc = SQLITE_NOTADB;
    if (rc != SQLITE_OK) {
        std::string message = sqlite3_errcode(db_) == rc ? sqlite3_errmsg(db_) : engineMessage(rc);
        close();
        if (rc == SQLITE_NOTADB)
            raise(password.empty() ? err::UnrecognizedDatabaseFormat : err::NotValidPassword, message);
        if (rc == SQLITE_BUSY) raise(err::CouldNotUpdateLocked, message);
        raise(err::JetReserved, message);
    }
    if (!registerJetFunctions(db_)) {
        std::string message = sqlite3_errmsg(db_);
        close();
        raise(err::JetReserved, message);
    }
    // A long statement looks for a request to stop every few thousand steps of its program.
    sqlite3_progress_handler(db_, 4000, [](void*) { return interruptRequested() ? 1 : 0; }, nullptr);
    try {
        if (exclusive) execute("PRAGMA locking_mode = EXCLUSIVE");
        if (!readOnly_) {
            // WAL keeps readers and one writer of several processes apart; FULL makes every commit
            // reach the disk before it returns.
            std::string current;
            {
                Statement mode = prepare("PRAGMA journal_mode");
                if (mode.step()) current = upperAscii(mode.columnText(0));
            }
            if (current != "WAL") {
                Statement set = prepare("PRAGMA journal_mode = WAL");
                while (set.step()) {
                }
            }
        }
        execute("PRAGMA synchronous = FULL");
        // Decrypted pages kept per connection (KiB, a bound, not an allocation): lookups in large
        // tables stay in memory instead of being read and decrypted again.
        execute("PRAGMA cache_size = -" + std::to_string(CacheKilobytes));
    } catch (...) {
        close();
        throw;
    }
}

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::close() {
    if (!db_) return;
    if (syncer_) {
        syncer_->wait();
        syncer_.reset();
    }
    for (auto& [sql, statement] : idle_) sqlite3_finalize(statement);
    idle_.clear();
    forgetTranslations();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteConnection::giveBack(IdleStatements::node_type statement) {
    if (!db_ || idle_.size() >= MaxIdleStatements) {
        sqlite3_finalize(statement.mapped());
        return;
    }
    // One of the same text came back first.
    auto put = idle_.insert(std::move(statement));
    if (!put.inserted) sqlite3_finalize(put.node.mapped());
}

Statement SqliteConnection::prepare(const std::string& sql) {
    if (!db_) raise(err::ObjectInvalid);
    if (auto it = idle_.find(sql); it != idle_.end())
        return Statement(std::make_unique<SqliteStatement>(*this, idle_.extract(it)));
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(rc);
    }
    IdleStatements made;
    made.emplace(sql, statement);
    return Statement(std::make_unique<SqliteStatement>(*this, made.extract(made.begin())));
}

long SqliteConnection::execute(const std::string& sql) {
    Statement statement = prepare(sql);
    while (statement.step()) {
    }
    return changes();
}

std::int64_t SqliteConnection::lastInsertRowid() { return sqlite3_last_insert_rowid(db_); }

long SqliteConnection::changes() const { return sqlite3_changes(db_); }

void SqliteConnection::fail(int code) const {
    const std::string message = db_ ? sqlite3_errmsg(db_) : engineMessage(code);
    switch (code & 0xFF) {
        case SQLITE_INTERRUPT: stopForInterrupt();
        case SQLITE_BUSY:
        case SQLITE_LOCKED: raise(err::CouldNotUpdateLocked, "Could not update; currently locked.");
        case SQLITE_NOTADB: raise(err::UnrecognizedDatabaseFormat, message);
        case SQLITE_READONLY: raise(err::DatabaseReadOnly, "Cannot update. Database or object is read-only.");
        case SQLITE_CONSTRAINT:
            raise(err::DuplicateValues,
                  "The changes you requested to the table were not successful because they would create duplicate "
                  "values in the index, primary key, or relationship.");
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN: raise(err::DiskOrNetworkError, message);
        default: break;
    }
    if (message.rfind("no such table: ", 0) == 0) {
        raise(err::InputTableNotFound, "The database engine cannot find the input table or query '" +
                                           nameAfter(message, "no such table: ") +
                                           "'. Make sure it exists and that its name is spelled correctly.");
    }
    if (message.rfind("no such column: ", 0) == 0) raise(err::TooFewParameters, "Too few parameters. Expected 1.");
    if (message.rfind("table ", 0) == 0 && message.find(" already exists") != std::string::npos)
        raise(err::TableAlreadyExists,
              "Table '" + message.substr(6, message.find(" already exists") - 6) + "' already exists.");
    if (message.rfind("index ", 0) == 0 && message.find(" already exists") != std::string::npos)
        raise(err::IndexAlreadyExists,
              "Index '" + message.substr(6, message.find(" already exists") - 6) + "' already exists.");
    if (message == "Data type mismatch in criteria expression.") raise(err::DataTypeMismatchInCriteria, message);
    // SQLite's own limits on nesting, met by statements the translator let through.
    if (message == "parser stack overflow" || message.rfind("Expression tree is too large", 0) == 0)
        raise(err::QueryTooComplex, "Query is too complex.");
    raise(err::JetReserved, message);
}

std::vector<std::shared_ptr<TableInfo>> SqliteConnection::loadTables() {
    std::vector<std::string> names;
    {
        Statement list = prepare(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "ORDER BY rowid");
        while (list.step()) names.push_back(list.columnText(0));
    }
    std::vector<std::shared_ptr<TableInfo>> tables;
    for (const auto& name : names) {
        auto info = std::make_shared<TableInfo>();
        info->name = name;
        std::string quoted = "'";
        for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        quoted += "'";
        Statement columns = prepare("PRAGMA table_info(" + quoted + ")");
        while (columns.step()) info->columns.push_back(columnFromDeclaredType(columns.columnText(1), columns.columnText(2)));
        tables.push_back(std::move(info));
    }
    return tables;
}

std::vector<std::string> SqliteConnection::queryPlan(const std::string& sql,
                                                    const std::vector<LiteralParameter>& literals) {
    std::vector<std::string> lines;
    auto plan = prepare("EXPLAIN QUERY PLAN " + sql);
    plan.bindLiterals(literals);
    while (plan.step()) lines.push_back(plan.columnText(3));
    return lines;
}

// A step inside a step is a savepoint: when it fails, its own writes go and the outer step's stay.
void SqliteConnection::begin() {
    if (transactionDepth_ == 0) {
        // Commits synced in the background do not hold this one back; a failed one stops it.
        if (syncer_ && syncer_->failed()) raise(err::DiskOrNetworkError, engineMessage(SQLITE_IOERR));
        execute("BEGIN IMMEDIATE");
    } else {
        execute("SAVEPOINT inner_step");
    }
    ++transactionDepth_;
}

void SqliteConnection::commit() {
    if (transactionDepth_ <= 0) return;
    if (--transactionDepth_ > 0) {
        execute("RELEASE inner_step");
        return;
    }
    try {
        execute("COMMIT");
    } catch (...) {
        if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteConnection::rollback() {
    if (transactionDepth_ <= 0) return;
    if (!db_ || sqlite3_get_autocommit(db_)) {
        // The engine ended the transaction itself (an interrupted statement undoes it all).
        transactionDepth_ = 0;
        return;
    }
    if (--transactionDepth_ > 0) {
        sqlite3_exec(db_, "ROLLBACK TO inner_step; RELEASE inner_step", nullptr, nullptr, nullptr);
        return;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// The engine calls this after each commit has written the log. It replaces the engine's own
// checkpoint after a commit, so it checkpoints as that did.
int SqliteConnection::afterCommit(void* self, sqlite3* db, const char* name, int logFrames) {
    auto* connection = static_cast<SqliteConnection*>(self);
    if (connection->syncer_) connection->syncer_->request();
    if (logFrames >= CheckpointFrames) sqlite3_wal_checkpoint(db, name);
    return SQLITE_OK;
}

void SqliteConnection::syncInBackground(bool on) {
    if (!db_ || readOnly_) return;
    if (on) {
        if (backgroundSyncs_++ > 0) return;
        {
            Statement mode = prepare("PRAGMA journal_mode");
            if (!mode.step() || upperAscii(mode.columnText(0)) != "WAL") return;  // no log to sync apart
        }
        syncer_ = std::make_unique<LogSyncer>(path_ + "-wal");
        execute("PRAGMA synchronous = NORMAL");
        sqlite3_wal_hook(db_, &SqliteConnection::afterCommit, this);
        return;
    }
    if (backgroundSyncs_ == 0 || --backgroundSyncs_ > 0 || !syncer_) return;
    sqlite3_wal_autocheckpoint(db_, CheckpointFrames);
    execute("PRAGMA synchronous = FULL");
    const bool synced = syncer_->wait();
    syncer_.reset();
    if (!synced) raise(err::DiskOrNetworkError, engineMessage(SQLITE_IOERR));
}

void SqliteConnection::awaitSyncs() {
    if (syncer_ && !syncer_->wait()) raise(err::DiskOrNetworkError, engineMessage(SQLITE_IOERR));
}

}  // namespace dao::detail
