/*
 * Gives a PostgreSQL server, reached through libpq, the same statement, transaction and schema
 * interface the file engine has. ServerStatement rewrites ?N and :name parameters to $N and keeps
 * each bound value as server text with a type identifier. It sends the statement on its first
 * step, then walks the rows of the result it holds. ServerConnection opens the session and
 * installs the engine's SQL functions when they are missing or older. It turns server error codes
 * into the desktop engine's errors and nests steps as one transaction with savepoints, taking an
 * advisory write lock at the outermost step. Tables and columns are read from the system catalogs
 * and given the desktop engine's declared types.
 */
#include "platform/dao/detail/server_connection.h"

#include "platform/dao/detail/interrupt.h"
#include "platform/dao/detail/server_functions.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace dao::detail {

namespace {

namespace err = runtime::err;
using runtime::raise;

// The type identifiers of the server the parameters are sent as.
constexpr Oid Int8Type = 20;
constexpr Oid Int2Type = 21;
constexpr Oid Int4Type = 23;
constexpr Oid TextType = 25;
constexpr Oid Float4Type = 700;
constexpr Oid Float8Type = 701;
constexpr Oid BoolType = 16;
constexpr Oid NumericType = 1700;

// The one lock every writer of a database takes first in a step, so that writers wait for each
// other as they do on a file (the number is the system's own, "QMWRITER" in ASCII).
constexpr const char* TakeWriteLock = "SELECT pg_advisory_xact_lock(5858595566495484754)";
// Taken while the engine's functions are made, so that two first connections do not race.
constexpr const char* TakeInstallLock = "SELECT pg_advisory_xact_lock(5858595566495484755)";

// %.17g keeps enough digits for every double to read back as the same value: 0.1 gives
// 0.10000000000000001.
std::string number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The server's text of a value and the type it is sent as.
std::pair<std::optional<std::string>, Oid> serverValue(const runtime::Variant& value) {
    using runtime::VariantKind;
    switch (value.kind()) {
        case VariantKind::Empty:
        // Empty and Null both go as SQL NULL with type 0, which leaves the server to infer the
        // parameter's type.
        case VariantKind::Null: return {std::nullopt, 0};
        // A Boolean goes as the desktop engine's -1 or 0, typed as an 8-byte integer, not as a
        // server boolean.
        case VariantKind::Boolean: return {value.asBoolean() ? "-1" : "0", Int8Type};
        case VariantKind::Long: return {std::to_string(value.asLong()), Int8Type};
        case VariantKind::Double: return {number(value.asDouble()), Float8Type};
        // A date goes as its serial number, the same double that column() turns back into a date.
        case VariantKind::Date: return {number(value.asDate().serial), Float8Type};
        case VariantKind::String: return {value.asString(), TextType};
        case VariantKind::Object: break;
    }
    // Object values end here and raise a type mismatch.
    raise(err::TypeMismatch);
}

// The server's words on one line: libpq breaks its messages and indents the hints.
std::string oneLine(std::string message) {
    // Each run of whitespace becomes one blank, and whitespace at the start or end is dropped:
    // "ERROR:  x\n  HINT" becomes "ERROR: x HINT".
    std::string out;
    bool blank = false;
    for (char c : message) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// A literal the server reads as a whole number of 64 bits; a larger one is a float, as on the file.
bool isWholeNumber(const std::string& text) {
    // A decimal point or an exponent makes the literal a float. Otherwise strtoll must read every
    // character without overflow, so "9223372036854775808" goes as a float.
    if (text.find_first_of(".eE") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    std::strtoll(text.c_str(), &end, 10);
    return errno != ERANGE && end != text.c_str() && *end == '\0';
}

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class ServerStatement : public StatementBackend {
public:
    // The parameters are numbered first, so that there is one value slot per distinct name. Each
    // slot stays unset, with type 0, until it is bound.
    ServerStatement(ServerConnection& connection, const std::string& sql) : connection_(&connection) {
        numberParameters(sql);
        values_.resize(names_.size());
        types_.assign(names_.size(), 0);
    }
    ~ServerStatement() override {
        if (result_) PQclear(result_);
    }

    // A positional bind is looked up under its "?N" name. set ignores an index the SQL never
    // mentions.
    void bind(int index, const runtime::Variant& value) override { set("?" + std::to_string(index), value); }
    void bindInt64(int index, std::int64_t value) override { set("?" + std::to_string(index), value); }
    void bindInt64(const char* name, std::int64_t value) override { set(name, value); }
    void bindLiterals(const std::vector<LiteralParameter>& literals) override {
        for (const auto& literal : literals) {
            const int place = placeOf(literal.name);
            if (place < 0) continue;  // a part of the select this statement does not hold
            values_[static_cast<std::size_t>(place)] = literal.value;
            // A number literal goes as Int8 or Float8 according to isWholeNumber; any other
            // literal goes as text.
            types_[static_cast<std::size_t>(place)] =
                !literal.number ? TextType : isWholeNumber(literal.value) ? Int8Type : Float8Type;
        }
    }

    bool step() override {
        // The statement is sent on the first step only, and every row arrives then. Later steps
        // only move row_ through the held result, and once past the last row they keep returning
        // false.
        if (!result_) run();
        ++row_;
        return row_ < PQntuples(result_);
    }

    int columnCount() const override { return result_ ? PQnfields(result_) : 0; }
    // As the file engine counts them: the highest ?N, though the statement may not use every one.
    int parameterCount() const override {
        // The count starts at the number of distinct names, and a ?N raises it to N. For example,
        // ?5 with :x gives 5, even though ?1 to ?4 are absent.
        int count = static_cast<int>(names_.size());
        for (const auto& name : names_) {
            if (name.starts_with('?')) count = std::max(count, std::atoi(name.c_str() + 1));
        }
        return count;
    }
    // A NULL field reads as 0 here, since libpq gives an empty string for it.
    std::int64_t columnInt64(int index) const override { return std::strtoll(text(index), nullptr, 10); }
    std::string columnText(int index) const override { return text(index); }

    runtime::Variant column(int index, ColumnKind kind) const override {
        // NULL is checked before any conversion, so every kind returns Null for it.
        if (PQgetisnull(result_, row_, index)) return runtime::Null;
        const char* value = text(index);
        const Oid type = PQftype(result_, index);
        // Server numeric (NumericType) counts as a number but never as whole, even when it holds
        // no fraction.
        const bool numeric = type == Int2Type || type == Int4Type || type == Int8Type || type == Float4Type ||
                             type == Float8Type || type == NumericType;
        const bool whole = type == Int2Type || type == Int4Type || type == Int8Type;
        auto asNumber = [&] { return std::strtod(value, nullptr); };
        switch (kind) {
            case ColumnKind::Text:
            case ColumnKind::Memo:
                // A fractional number read into a text field is written in the runtime's fallback
                // locale, not as the server's digits. Whole numbers keep the server's text.
                if (numeric && !whole) return runtime::toText(asNumber(), runtime::Locale::fallback());
                return std::string(value);
            case ColumnKind::Number:
                if (numeric) return asNumber();
                return std::string(value);
            case ColumnKind::Long:
                if (whole) return static_cast<std::int64_t>(std::strtoll(value, nullptr, 10));
                if (numeric) {
                    const double d = asNumber();
                    // A whole double below 9e15, where doubles still hold every integer exactly,
                    // becomes an integer: 42.0 gives 42, while 42.5 stays a double.
                    if (d == std::floor(d) && std::fabs(d) < 9e15) return static_cast<std::int64_t>(d);
                    return d;
                }
                return std::string(value);
            case ColumnKind::Date:
                // A number is read as a date serial, matching how serverValue sends dates.
                if (numeric) return runtime::DateValue{asNumber()};
                return std::string(value);
            case ColumnKind::Boolean:
                // The server writes a boolean as t or f, and only the first character is looked
                // at.
                if (type == BoolType) return value[0] == 't';
                if (numeric) return asNumber() != 0;
                return std::string(value);
            case ColumnKind::Unknown:
                // An unknown kind takes the value's type from the server's own column type.
                if (whole) return static_cast<std::int64_t>(std::strtoll(value, nullptr, 10));
                if (numeric) return asNumber();
                if (type == BoolType) return value[0] == 't';
                return std::string(value);
        }
        // Reached only for a kind outside the enumeration.
        return std::string(value);
    }

private:
    const char* text(int index) const { return PQgetvalue(result_, row_, index); }

    // ?N and :name become $1, $2, ... in the order they first appear, outside texts and names.
    void numberParameters(const std::string& sql) {
        sql_.reserve(sql.size());
        for (std::size_t i = 0; i < sql.size();) {
            const char c = sql[i];
            // A quoted text or quoted name is copied as it stands, so a ? or : inside it is never
            // taken for a parameter. An unclosed quote copies the rest of the text.
            if (c == '\'' || c == '"') {
                const std::size_t end = sql.find(c, i + 1);
                const std::size_t stop = end == std::string::npos ? sql.size() : end + 1;
                sql_.append(sql, i, stop - i);
                i = stop;
                continue;
            }
            std::size_t end = i + 1;
            // ?N needs at least one digit, so a bare ? is copied unchanged. :name needs a letter
            // or underscore after the colon and no colon before it, so a cast such as x::text is
            // left alone.
            if (c == '?' && end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) {
                while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end]))) ++end;
            } else if (c == ':' && end < sql.size() && isNameStart(sql[end]) && (i == 0 || sql[i - 1] != ':')) {
                while (end < sql.size() && isNamePart(sql[end])) ++end;
            } else {
                sql_ += c;
                ++i;
                continue;
            }
            const std::string name = sql.substr(i, end - i);
            // A name seen before reuses its place: "?1 + ?1" becomes "$1 + $1" with a single
            // value.
            int place = placeOf(name);
            if (place < 0) {
                names_.push_back(name);
                place = static_cast<int>(names_.size()) - 1;
            }
            // The server's numbers are one above the place in names_, so place 0 is $1.
            sql_ += "$" + std::to_string(place + 1);
            i = end;
        }
    }

    // Names are compared exactly, so :a and :A are two different parameters.
    int placeOf(const std::string& name) const {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name) return static_cast<int>(i);
        }
        return -1;
    }

    void set(const std::string& name, const runtime::Variant& value) {
        const int place = placeOf(name);
        // Binding a name the statement does not use is ignored.
        if (place < 0) return;
        auto [text, type] = serverValue(value);
        values_[static_cast<std::size_t>(place)] = std::move(text);
        types_[static_cast<std::size_t>(place)] = type;
    }

    void run() {
        stopIfInterrupted();
        PGconn* conn = connection_->handle();
        if (!conn) raise(err::ObjectInvalid);
        // Date(), Now() and Time() of the statement, read from the process's clock as it runs.
        static constexpr std::pair<const char*, runtime::DateValue (*)()> clocks[] = {
            {":jet_date", win::today}, {":jet_now", win::now}, {":jet_time", win::timeOfDay}};
        // Each clock parameter present is filled when the statement is sent, not when it was
        // prepared, and replaces any value bound under that name.
        for (const auto& [name, read] : clocks) {
            if (const int place = placeOf(name); place >= 0) {
                values_[static_cast<std::size_t>(place)] = number(read().serial);
                types_[static_cast<std::size_t>(place)] = Float8Type;
            }
        }
        // A date written as text, in the process's locale as it runs.
        const int datePlace = placeOf(":jet_date_pattern"), timePlace = placeOf(":jet_time_pattern");
        if (datePlace >= 0 || timePlace >= 0) {
            // The locale's date patterns are looked up only when the statement names one of them.
            const DateTextPatterns patterns = dateTextPatterns(runtime::currentLocale());
            for (const auto& [place, pattern] : {std::pair{datePlace, patterns.date}, std::pair{timePlace, patterns.time}}) {
                if (place < 0) continue;
                values_[static_cast<std::size_t>(place)] = pattern;
                types_[static_cast<std::size_t>(place)] = TextType;
            }
        }
        PGresult* result;
        // PQexec accepts several statements separated by semicolons, whereas PQexecParams accepts
        // only one. A statement with no parameters therefore goes through PQexec.
        if (names_.empty()) {
            // Several statements (a table and its keys) run as one text.
            result = PQexec(conn, sql_.c_str());
        } else {
            std::vector<const char*> values;
            // An unset value goes as NULL.
            for (const auto& v : values_) values.push_back(v ? v->c_str() : nullptr);
            // The null lengths and formats send every value as text, and the final 0 asks for text
            // results, which column() parses.
            result = PQexecParams(conn, sql_.c_str(), static_cast<int>(values.size()), types_.data(), values.data(),
                                  nullptr, nullptr, 0);
        }
        const ExecStatusType status = PQresultStatus(result);
        // fail frees the result and raises, so result_ is set only for a result the server
        // accepted.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) connection_->fail(result);
        // Only a command result updates the changed-row count. PQcmdTuples gives an empty string
        // for a command without a count, which atol reads as 0.
        if (status == PGRES_COMMAND_OK) connection_->setChanges(std::atol(PQcmdTuples(result)));
        result_ = result;
    }

    ServerConnection* connection_;
    std::string sql_;
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> values_;
    std::vector<Oid> types_;
    PGresult* result_ = nullptr;
    int row_ = -1;
};

// The desktop engine's declared type of a column of the server (schema.h).
std::string declaredOf(const std::string& formatted, const std::string& typeName) {
    // The engine's own types are recognised by their type name. Every other column is recognised
    // by its formatted type.
    if (typeName == "jet_datetime") return "DATETIME";
    if (typeName == "jet_boolean") return "BOOLEAN";
    if (typeName == "jet_byte") return "BYTE";
    if (typeName == "jet_currency") return "CURRENCY";
    // "character varying(" is 18 characters long, so "character varying(50)" keeps "50" and gives
    // TEXT(50).
    if (formatted.rfind("character varying(", 0) == 0) return "TEXT(" + formatted.substr(18, formatted.size() - 19) + ")";
    if (formatted == "text" || formatted == "character varying") return "TEXT";
    if (formatted == "double precision" || formatted == "numeric") return "DOUBLE";
    if (formatted == "integer" || formatted == "bigint") return "INTEGER";
    // smallint and real map back to SHORT and SINGLE, the names declaredType keeps for the
    // dialect's narrower numbers.
    if (formatted == "smallint") return "SHORT";
    if (formatted == "real") return "SINGLE";
    // Any other type keeps its formatted name, which columnFromDeclaredType then sorts by
    // affinity. A plain boolean column, upper-cased, matches BOOLEAN.
    return formatted;
}

}  // namespace

ServerConnection::ServerConnection(const ServerParameters& parameters, Opening opening)
    : readOnly_(opening == Opening::ReadOnly || opening == Opening::Unwritable) {
    std::vector<const char*> keywords, values;
    for (const auto& [keyword, value] : parameters) {
        keywords.push_back(keyword.c_str());
        values.push_back(value.c_str());
    }
    // libpq reads both arrays up to their null entries.
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // Further settings come as a first dbname holding them, which libpq expands and the rest override.
    int dbnames = 0;
    for (const auto& [keyword, value] : parameters) dbnames += keyword == "dbname" ? 1 : 0;
    // With a single dbname, expansion stays off and the dbname is taken as a plain database name.
    conn_ = PQconnectdbParams(keywords.data(), values.data(), dbnames > 1 ? 1 : 0);
    if (PQstatus(conn_) != CONNECTION_OK) {
        // PQconnectdbParams returns null only when it cannot allocate, hence the fixed message.
        const std::string message = oneLine(conn_ ? PQerrorMessage(conn_) : "out of memory");
        PQfinish(conn_);
        conn_ = nullptr;
        raise(err::DiskOrNetworkError, message);
    }
    // The server's notices (a warning as it shuts down) are no output of ours: its failures are.
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    try {
        // Only errors are sent back to the client, not notices or warnings.
        run("SET client_min_messages = error");
        // Every commit is on the server's disk when it returns.
        run("SET synchronous_commit = on");
        // The server then refuses writes with 25006, which fail reports as a read-only database.
        if (readOnly_) run("SET default_transaction_read_only = on");
        installFunctions();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the session is closed here before
        // the error goes on.
        close();
        throw;
    }
}

ServerConnection::~ServerConnection() { close(); }

void ServerConnection::close() {
    if (!conn_) return;
    forgetTranslations();
    PQfinish(conn_);
    conn_ = nullptr;
}

// Runs a statement whose rows are not wanted. A failed status goes to fail, which frees the result
// and raises; any other result is freed here.
void ServerConnection::run(const char* sql) {
    if (!conn_) raise(err::ObjectInvalid);
    PGresult* result = PQexec(conn_, sql);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(result);
    PQclear(result);
}

void ServerConnection::installFunctions() {
    {
        // The functions count as installed when both the version function and the date type exist
        // and the version is at least ServerFunctionsVersion. The braces end both statements, and
        // free their results, before any transaction begins.
        Statement installed = prepare(
            "SELECT to_regprocedure('jet_engine_version()') IS NOT NULL AND to_regtype('jet_datetime') IS NOT NULL");
        if (installed.step() && installed.columnText(0) == "t") {
            Statement version = prepare("SELECT jet_engine_version()");
            if (version.step() && version.columnInt64(0) >= ServerFunctionsVersion) return;
        }
    }
    // A read-only connection never installs anything and works with whatever functions the server
    // already has.
    if (readOnly_) return;
    run("BEGIN");
    try {
        // The lock is transaction-scoped, so a second connection installing at the same time waits
        // here until this one commits or rolls back.
        run(TakeInstallLock);
        run(serverFunctionsSql());
        run("COMMIT");
    } catch (...) {
        // The rollback's own result is freed and ignored, and the original error is rethrown.
        if (conn_) PQclear(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

Statement ServerConnection::prepare(const std::string& sql) {
    if (!conn_) raise(err::ObjectInvalid);
    // The statement keeps a pointer to this connection, so it must not outlive it.
    return Statement(std::make_unique<ServerStatement>(*this, sql));
}

// Every row is stepped through and discarded, and the count returned is the one run() recorded
// from a command result.
long ServerConnection::execute(const std::string& sql) {
    Statement statement = prepare(sql);
    while (statement.step()) {
    }
    return changes_;
}

void ServerConnection::fail(PGresult* result) {
    // The SQLSTATE decides the error raised, and the primary message becomes its text. When the
    // result has no message, the connection's own message is used.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string code = state ? state : "";
    std::string message = result ? PQresultErrorMessage(result) : "";
    if (message.empty() && conn_) message = PQerrorMessage(conn_);
    std::string detail;
    if (result) {
        if (const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) detail = primary;
    }
    PQclear(result);
    message = oneLine(message);
    if (detail.empty()) detail = message;
    // Classes 08 (connection exceptions) and 57P (operator intervention, such as a shutdown) mean
    // the session is gone. The depth is reset so that later commit and rollback calls do nothing.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0) {
        // The server went away: what the open step wrote is undone on the server's side.
        transactionDepth_ = 0;
        raise(err::DiskOrNetworkError, "Disk or network error. " + detail);
    }
    // A cancelled query (57014) is handed to stopForInterrupt.
    if (code == "57014") stopForInterrupt();
    // A unique violation becomes the desktop engine's duplicate-values error.
    if (code == "23505")
        raise(err::DuplicateValues,
              "The changes you requested to the table were not successful because they would create duplicate "
              "values in the index, primary key, or relationship.");
    // A deadlock, an unavailable lock and a serialization failure are all reported as a locked
    // record.
    if (code == "40P01" || code == "55P03" || code == "40001")
        raise(err::CouldNotUpdateLocked, "Could not update; currently locked.");
    if (code == "25006") raise(err::DatabaseReadOnly, "Cannot update. Database or object is read-only.");
    // An unknown table (42P01) carries the server's own primary message.
    if (code == "42P01") raise(err::InputTableNotFound, detail);
    // An unknown column (42703) is reported as one missing parameter.
    if (code == "42703") raise(err::TooFewParameters, "Too few parameters. Expected 1.");
    // The table name is taken between the first and last double quotes: 'relation "orders" already
    // exists' gives orders. Without both quotes the name is empty.
    if (code == "42P07") {
        const auto open = detail.find('"'), close = detail.rfind('"');
        const std::string name = open != std::string::npos && close > open ? detail.substr(open + 1, close - open - 1) : "";
        raise(err::TableAlreadyExists, "Table '" + name + "' already exists.");
    }
    if (code == "22012") raise(runtime::err::DivisionByZero);
    // Bad text for a type, a number out of range, an unknown function or operator, and mismatched
    // types all become a type mismatch in criteria.
    if (code == "22P02" || code == "22003" || code == "42883" || code == "42804")
        raise(err::DataTypeMismatchInCriteria, "Data type mismatch in criteria expression.");
    if (code == "54001") raise(err::QueryTooComplex, "Query is too complex.");
    // Any other code raises the reserved error with the server's primary message.
    raise(err::JetReserved, detail);
}

std::vector<std::shared_ptr<TableInfo>> ServerConnection::loadTables() {
    // Rows come ordered by table oid and then column number, so each table's columns arrive
    // together and in order. A change of table name starts a new TableInfo.
    Statement columns = prepare(
        "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), t.typname "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "JOIN pg_type t ON t.oid = a.atttypid "
        "WHERE c.relkind = 'r' AND n.nspname = current_schema() ORDER BY c.oid, a.attnum");
    std::vector<std::shared_ptr<TableInfo>> tables;
    while (columns.step()) {
        const std::string table = columns.columnText(0);
        // The entry is made before rowid is skipped, so a table holding only rowid still appears,
        // with no columns.
        if (tables.empty() || tables.back()->name != table) {
            tables.push_back(std::make_shared<TableInfo>());
            tables.back()->name = table;
        }
        const std::string column = columns.columnText(1);
        if (column == "rowid") continue;  // the record sets' row identifier, no field of the table
        tables.back()->columns.push_back(
            columnFromDeclaredType(column, declaredOf(columns.columnText(2), columns.columnText(3))));
    }
    return tables;
}

bool ServerConnection::empty() {
    Statement count = prepare(
        "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind = 'r' AND n.nspname = current_schema()");
    // True only when the current schema holds no ordinary tables. A query that yields no row gives
    // false.
    return count.step() && count.columnInt64(0) == 0;
}

// A step inside a step is a savepoint: when it fails, its own writes go and the outer step's stay.
void ServerConnection::begin() {
    // The outermost step opens the transaction and then takes the write lock. If the lock fails,
    // the transaction is rolled back, so none stays open while the depth is still 0.
    if (transactionDepth_ == 0) {
        run("BEGIN");
        try {
            // The advisory lock lasts until COMMIT or ROLLBACK, so writers wait on each other for
            // the whole outermost step.
            run(TakeWriteLock);
        } catch (...) {
            if (conn_ && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
            throw;
        }
    } else {
        // Every nested level reuses one savepoint name. The server releases or rolls back to the
        // newest savepoint of that name, so the levels unwind in order.
        run("SAVEPOINT inner_step");
    }
    // The depth rises only after the server accepted, so a failed begin leaves it unchanged.
    ++transactionDepth_;
}

void ServerConnection::commit() {
    // Without an open step, commit does nothing.
    if (transactionDepth_ <= 0) return;
    // The depth drops before the server is asked, so it is lower even when RELEASE or COMMIT
    // fails.
    if (--transactionDepth_ > 0) {
        run("RELEASE inner_step");
        return;
    }
    try {
        run("COMMIT");
    } catch (...) {
        // A ROLLBACK ends whatever remains of the failed transaction before the error goes on.
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

void ServerConnection::rollback() {
    if (transactionDepth_ <= 0) return;
    // With the session gone, the server has already discarded the transaction, so only the count
    // is reset.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        transactionDepth_ = 0;
        return;
    }
    if (--transactionDepth_ > 0) {
        // Both statements go in one PQexec: the inner writes are undone, then the savepoint is
        // dropped so the name refers to the enclosing level again. Errors here are ignored.
        PQclear(PQexec(conn_, "ROLLBACK TO inner_step; RELEASE inner_step"));
        return;
    }
    PQclear(PQexec(conn_, "ROLLBACK"));
}

std::int64_t ServerConnection::lastInsertRowid() {
    // lastval is the session's most recent sequence value. The result is 0 only when the step
    // yields no row.
    Statement last = prepare("SELECT lastval()");
    return last.step() ? last.columnInt64(0) : 0;
}

std::vector<std::string> ServerConnection::queryPlan(const std::string& sql,
                                                     const std::vector<LiteralParameter>& literals) {
    std::vector<std::string> lines;
    // The select is explained with the same literal values bound, so its placeholders resolve.
    // Each result row is one line of the plan.
    Statement plan = prepare("EXPLAIN " + sql);
    plan.bindLiterals(literals);
    while (plan.step()) lines.push_back(plan.columnText(0));
    return lines;
}

}  // namespace dao::detail
