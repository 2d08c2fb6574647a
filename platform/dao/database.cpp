/*
 * Opens and creates databases held either in a SQLite file or on a PostgreSQL server, choosing the
 * server only when the first semicolon-separated part of the connect text names it. Each Database
 * holds a shared detail::Connection and counts itself as one of its users through attach and
 * detach. It shares its open flag with its TableDefs and with the record sets it opens, so Close
 * makes all of them invalid at once. Statements pass through the connection's translate before
 * they run. Whether a file may be written is decided by a process-wide callback when one is set,
 * else by access().
 */
#include "platform/dao/dao.h"

#include "platform/dao/detail/connection.h"
#include "platform/dao/detail/interrupt.h"
#include "platform/dao/detail/names.h"
#include "platform/dao/detail/recordset_state.h"
#include "platform/dao/detail/server_connection.h"
#include "platform/dao/detail/shared_connections.h"
#include "platform/dao/detail/sqlite_connection.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <system_error>

#include <unistd.h>

namespace dao {

namespace err = runtime::err;
using runtime::raise;

// Returns the text after the '=' of the first part whose trimmed key is "pwd" by sameName,
// untrimmed: "PWD=abc;X=1" gives "abc", and a text with no such part gives an empty string.
std::string passwordOf(std::string_view connect) {
    std::size_t start = 0;
    // The loop runs while start is at most the size so the part after the last ';' is read too,
    // even when empty; start then passes the end and stops it.
    while (start <= connect.size()) {
        std::size_t end = connect.find(';', start);
        if (end == std::string_view::npos) end = connect.size();
        std::string_view part = connect.substr(start, end - start);
        if (auto equals = part.find('='); equals != std::string_view::npos) {
            if (detail::sameName(runtime::trim(part.substr(0, equals)), "pwd"))
                return std::string(part.substr(equals + 1));
        }
        start = end + 1;
    }
    return {};
}

namespace {

// The first part of a server connect text; serverAddressOf compares it without case and
// serverConnect writes it.
constexpr std::string_view ServerMark = "PostgreSQL";

// The parts "key=value" of a connect text, in order; the first part is the kind.
std::vector<std::pair<std::string, std::string>> connectParts(std::string_view connect) {
    // Keys are trimmed and lowercased and values kept as written; a part with no '=' keeps its
    // case, trimmed, with an empty value. "PostgreSQL;HOST=db" gives ("PostgreSQL","") and
    // ("host","db"), and an empty text still gives one empty part.
    std::vector<std::pair<std::string, std::string>> parts;
    std::size_t start = 0;
    while (start <= connect.size()) {
        std::size_t end = connect.find(';', start);
        if (end == std::string_view::npos) end = connect.size();
        std::string_view part = connect.substr(start, end - start);
        if (auto equals = part.find('='); equals != std::string_view::npos)
            parts.emplace_back(runtime::lcase(runtime::trim(part.substr(0, equals))), std::string(part.substr(equals + 1)));
        else
            parts.emplace_back(std::string(runtime::trim(part)), std::string());
        start = end + 1;
    }
    return parts;
}

// The libpq settings of a server's connect text.
detail::ServerParameters serverParameters(const ServerAddress& address, const std::string& password) {
    // Host, port and password are passed only when set; the database name always is, even empty,
    // followed by the fixed application name and a connect_timeout of 10 seconds.
    detail::ServerParameters parameters;
    if (!address.options.empty()) parameters.emplace_back("dbname", address.options);  // expanded first, then overridden
    if (!address.host.empty()) parameters.emplace_back("host", address.host);
    if (!address.port.empty()) parameters.emplace_back("port", address.port);
    parameters.emplace_back("dbname", address.database);
    if (!password.empty()) parameters.emplace_back("password", password);
    parameters.emplace_back("application_name", "Quillmark");
    parameters.emplace_back("connect_timeout", "10");
    return parameters;
}

// An exclusive open builds its own ServerConnection; otherwise sharedConnection is given the text
// serverConnect builds from the address, the password, and the lambda that builds one.
std::shared_ptr<detail::Connection> serverConnection(const ServerAddress& address, const std::string& password,
                                                     detail::Opening opening, bool exclusive) {
    auto make = [&]() -> std::shared_ptr<detail::Connection> {
        return std::make_shared<detail::ServerConnection>(serverParameters(address, password), opening);
    };
    if (exclusive) return make();
    return detail::sharedConnection(serverConnect(address), opening, password, make);
}

// A function-local static, so the decision exists from its first use; it starts empty, which means
// the access() check.
WriteAccess& writeAccessDecision() {
    static WriteAccess decision;
    return decision;
}

// A set decision answers alone; without one, access() with W_OK checks the process's real user and
// group against the file.
bool mayWrite(const std::filesystem::path& file) {
    if (const WriteAccess& decision = writeAccessDecision()) return decision(file);
    return ::access(file.c_str(), W_OK) == 0;
}

}  // namespace

// Process-wide for every thread; an empty function restores the access() check.
void setWriteAccess(WriteAccess decision) { writeAccessDecision() = std::move(decision); }

// Moves the current decision into previous_ before installing the new one, and the destructor puts
// it back, so nested scopes restore in reverse order.
ScopedWriteAccess::ScopedWriteAccess(WriteAccess decision) : previous_(std::move(writeAccessDecision())) {
    setWriteAccess(std::move(decision));
}

ScopedWriteAccess::~ScopedWriteAccess() { setWriteAccess(std::move(previous_)); }

// Every field is written even when empty, in the order mark, HOST, PORT, DATABASE, OPTIONS, then
// PWD only when given: host "db", port "5432" and database "qm" give
// "PostgreSQL;HOST=db;PORT=5432;DATABASE=qm;OPTIONS=", which serverAddressOf reads back.
std::string serverConnect(const ServerAddress& address, std::string_view password) {
    std::string text = std::string(ServerMark) + ";HOST=" + address.host + ";PORT=" + address.port +
                       ";DATABASE=" + address.database + ";OPTIONS=" + address.options;
    if (!password.empty()) text += ";PWD=" + std::string(password);
    return text;
}

// Nothing for a text whose first part is not the mark, which OpenDatabase and CreateDatabase then
// take as a file. Keys other than the four, PWD among them, are passed over, and a key given twice
// keeps its last value.
std::optional<ServerAddress> serverAddressOf(std::string_view connect) {
    const auto parts = connectParts(connect);
    if (parts.empty() || !runtime::equalsNoCase(parts.front().first, ServerMark)) return std::nullopt;
    ServerAddress address;
    for (const auto& [key, value] : parts) {
        if (key == "host") address.host = value;
        else if (key == "port") address.port = value;
        else if (key == "database") address.database = value;
        else if (key == "options") address.options = value;
    }
    return address;
}

// Reads "host[:port]/database" split at the last slash: "db:5432/qm" gives host db, port 5432,
// database qm. No slash, a slash first or last, an empty or non-digit port, or an empty host such
// as ":5432/qm" all give nothing.
std::optional<ServerAddress> parseServerAddress(std::string_view text) {
    const auto slash = text.rfind('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == text.size()) return std::nullopt;
    ServerAddress address;
    address.database = std::string(text.substr(slash + 1));
    std::string_view host = text.substr(0, slash);
    // A socket folder is a path ("/run/postgresql/qm" names the database qm in /run/postgresql).
    if (const auto colon = host.rfind(':'); colon != std::string_view::npos && host.find('/') == std::string_view::npos) {
        // A colon marks a port only when the host part holds no '/', so a socket folder path is
        // never split there.
        address.port = std::string(host.substr(colon + 1));
        host = host.substr(0, colon);
        if (address.port.empty() || address.port.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
    }
    if (host.empty()) return std::nullopt;
    address.host = std::string(host);
    return address;
}

// The reverse of parseServerAddress, with ":port" only when a port is set; it names a server
// database opened without a file name.
std::string describe(const ServerAddress& address) {
    return address.host + (address.port.empty() ? "" : ":" + address.port) + "/" + address.database;
}

// For a server the name only labels the Database; for a file it is the path opened.
DatabasePtr OpenDatabase(const std::filesystem::path& name, bool exclusive, bool readOnly, std::string_view connect) {
    if (const auto address = serverAddressOf(connect)) {
        auto connection = serverConnection(*address, passwordOf(connect),
                                           readOnly ? detail::Opening::ReadOnly : detail::Opening::ReadWrite, exclusive);
        return DatabasePtr(new Database(std::move(connection), name.empty() ? describe(*address) : name.string()));
    }
    std::error_code ec;
    // The error_code form turns a failed check into false instead of a throw, so a missing file, a
    // folder and a path that cannot be examined all raise CouldNotFindFile.
    if (!std::filesystem::is_regular_file(name, ec))
        raise(err::CouldNotFindFile, "Could not find file '" + name.string() + "'.");
    // Unwritable is tested first, so it wins over a read-only request on a file this process
    // cannot write.
    const detail::Opening opening = !mayWrite(name) ? detail::Opening::Unwritable
                                    : readOnly      ? detail::Opening::ReadOnly
                                                    : detail::Opening::ReadWrite;
    // Exclusive opens get a connection of their own; the rest go through sharedConnection with the
    // file's path text.
    auto connection = exclusive
                          ? std::make_shared<detail::SqliteConnection>(name.string(), opening, true, passwordOf(connect))
                          : detail::sharedConnection(name.string(), opening, passwordOf(connect));
    return DatabasePtr(new Database(std::move(connection), name.string()));
}

// Only sets the request; the statement that next looks for it fails and clears it.
void Interrupt() noexcept { detail::requestInterrupt(); }

// On a server the database must already exist and hold nothing: a non-empty one raises
// DatabaseAlreadyExists. The connection is always the shared kind.
DatabasePtr CreateDatabase(const std::filesystem::path& name, std::string_view connect) {
    if (const auto address = serverAddressOf(connect)) {
        auto connection = serverConnection(*address, passwordOf(connect), detail::Opening::ReadWrite, false);
        if (!static_cast<detail::ServerConnection&>(*connection).empty())
            raise(err::DatabaseAlreadyExists, "Database already exists.");
        return DatabasePtr(new Database(std::move(connection), name.empty() ? describe(*address) : name.string()));
    }
    std::error_code ec;
    // Anything at the path, file or folder, counts as existing; a failed check reads as absent and
    // the create goes on.
    if (std::filesystem::exists(name, ec)) raise(err::DatabaseAlreadyExists, "Database already exists.");
    // Made directly, never through sharedConnection, with Create as its opening.
    auto connection =
        std::make_shared<detail::SqliteConnection>(name.string(), detail::Opening::Create, false, passwordOf(connect));
    return DatabasePtr(new Database(std::move(connection), name.string()));
}

// Counts this database as a user of the connection and gives its TableDefs the same connection and
// open flag, which Refresh checks for itself.
Database::Database(std::shared_ptr<detail::Connection> connection, std::string name)
    : connection_(std::move(connection)), name_(std::move(name)) {
    connection_->attach();
    tableDefs_.connection_ = connection_;
    tableDefs_.open_ = open_;
}

Database::~Database() {
    // After Close the connection is already detached, so only a database still open detaches here;
    // a second detach would drop a count that another database sharing the connection holds.
    if (*open_) connection_->detach();
}

// Every public method goes through here, so each raises ObjectInvalid after Close or once the
// connection itself has closed.
detail::Connection& Database::connection() const {
    if (!IsOpen()) raise(err::ObjectInvalid, "Object invalid or no longer set.");
    return *connection_;
}

bool Database::Updatable() const { return !connection().readOnly(); }

bool Database::IsOpen() const { return *open_ && connection_->isOpen(); }

// The shared flag is cleared before detaching, so the TableDefs and record sets of this database
// turn invalid even while another database keeps the connection open. Closing twice raises.
void Database::Close() {
    if (!IsOpen()) raise(err::ObjectInvalid, "Object invalid or no longer set.");
    *open_ = false;
    connection_->detach();
}

RecordsetPtr Database::CreateDynaset(std::string_view sql) { return open(sql, false); }

RecordsetPtr Database::CreateSnapshot(std::string_view sql) { return open(sql, true); }

// Only selects may open a record set. It is read-only for a snapshot or on a read-only connection,
// and load runs now so a failing query raises here rather than on the first read.
RecordsetPtr Database::open(std::string_view sql, bool readOnly) {
    auto& c = connection();
    detail::Translated translated = c.translate(sql);
    if (translated.translation().kind != detail::StatementKind::Select)
        raise(err::InvalidArgument, "Invalid argument.");
    auto state = std::make_unique<detail::RecordsetState>(connection_, open_, std::move(translated), readOnly || c.readOnly());
    state->load();
    return RecordsetPtr(new Recordset(std::move(state)));
}

// Selects are refused. Inserts, updates and deletes keep the count of rows changed; any other kind
// sets RecordsAffected to 0 and reloads the schema, which also drops the connection's kept
// translations.
void Database::Execute(std::string_view sql) {
    auto& c = connection();
    const detail::Translated translated = c.translate(sql);
    const detail::Translation& translation = translated.translation();
    if (translation.kind == detail::StatementKind::Select)
        raise(err::CannotExecuteSelect, "Cannot execute a select query.");
    const long changed = c.execute(translation.sql);
    switch (translation.kind) {
        case detail::StatementKind::Update:
        case detail::StatementKind::Delete:
        case detail::StatementKind::Insert: recordsAffected_ = changed; break;
        default:
            recordsAffected_ = 0;
            c.reloadSchema();
            break;
    }
}

dao::TableDefs& Database::TableDefs() {
    // Called only for its raise when closed. The list is filled lazily while it is empty, so a
    // database with no tables refreshes on every call, and later schema changes need an explicit
    // Refresh.
    connection();
    if (tableDefs_.tables_.empty()) tableDefs_.Refresh();
    return tableDefs_;
}

// Runs step between begin and commit, and on any exception rolls back only when the connection is
// still open, then rethrows. connection_ is used there because connection() would raise if step
// had closed this database, hiding the first error. A failing commit is not rolled back here.
void Database::RunIndivisibly(const std::function<void()>& step) {
    auto& c = connection();
    c.begin();
    try {
        step();
    } catch (...) {
        if (connection_->isOpen()) connection_->rollback();
        throw;
    }
    c.commit();
}

// True inside any RunIndivisibly, nested ones included, as the engine counts them.
bool Database::InIndivisibleStep() const { return connection().transactionDepth() > 0; }

// A keyset select is planned by its keyset statement, and the literal parameters go along so a
// shared translation is planned with this statement's values.
std::vector<std::string> Database::QueryPlan(std::string_view sql) {
    auto& c = connection();
    const detail::Translated translated = c.translate(sql);
    const detail::Translation& translation = translated.translation();
    const std::string& statement =
        translation.kind == detail::StatementKind::Select && translation.select.keyset ? translation.select.keysetSql
                                                                                        : translation.sql;
    return c.queryPlan(statement, translated.parameters);
}

// Goes through translate, so the text is cached just as a statement's would be.
std::string Database::TranslatedSql(std::string_view sql) { return connection().translate(sql).translation().sql; }

// ---- BackgroundSyncs

BackgroundSyncs::BackgroundSyncs(const Database& database) : connection_(database.connection_) {
    database.connection();  // raises when closed
    // Holds its own share of the connection, so syncs can still be turned off after the database
    // closes.
    connection_->syncInBackground(true);
}

BackgroundSyncs::~BackgroundSyncs() {
    try {
        finish();
    } catch (const runtime::RuntimeError&) {
        // The next step that waits for the disk meets it.
    }
}

void BackgroundSyncs::awaitDisk() {
    // Does nothing after finish or once the connection has closed.
    if (connection_ && connection_->isOpen()) connection_->awaitSyncs();
}

void BackgroundSyncs::finish() {
    if (!connection_) return;
    // connection_ is emptied before syncInBackground(false), so a later finish, awaitDisk or the
    // destructor does nothing even if that call raises.
    const auto connection = std::move(connection_);
    if (connection->isOpen()) connection->syncInBackground(false);
}

// ---- TableDefs

namespace {

// Declared type names are compared exactly, as upper-case text: a Number declared "CURRENCY"
// becomes dbCurrency of 8 and any other Number dbDouble; a Long declared "SHORT" becomes dbInteger
// of 2. Unknown columns are reported as dbMemo of size 0.
FieldDef fieldDef(const detail::ColumnInfo& column) {
    auto def = [&](int type, int size) { return FieldDef{.name = column.name, .type = type, .size = size}; };
    switch (column.kind) {
        case detail::ColumnKind::Text: return def(dbText, column.size);
        case detail::ColumnKind::Memo: return def(dbMemo, 0);
        case detail::ColumnKind::Number:
            if (column.declared == "CURRENCY") return def(dbCurrency, 8);
            if (column.declared == "SINGLE") return def(dbSingle, 4);
            return def(dbDouble, 8);
        case detail::ColumnKind::Long:
            if (column.declared == "BYTE") return def(dbByte, 1);
            if (column.declared == "SHORT") return def(dbInteger, 2);
            return def(dbLong, 4);
        case detail::ColumnKind::Date: return def(dbDate, 8);
        case detail::ColumnKind::Boolean: return def(dbBoolean, 1);
        case detail::ColumnKind::Unknown: break;
    }
    return def(dbMemo, 0);
}

}  // namespace

// Reloads the schema first so the list matches the engine now. Tables come in the connection's map
// order, sorted by their upper-cased names rather than in the order they were made.
void TableDefs::Refresh() {
    if (!connection_ || !*open_ || !connection_->isOpen())
        raise(err::ObjectInvalid, "Object invalid or no longer set.");
    connection_->reloadSchema();
    tables_.clear();
    for (const detail::TableInfo* info : connection_->tables()) {
        TableDef def;
        def.name_ = info->name;
        for (const auto& column : info->columns) def.fields_.push_back(fieldDef(column));
        tables_.push_back(std::move(def));
    }
}

const TableDef& TableDefs::Item(int index) const {
    // Zero-based; checked before the cast so a negative index never turns into a huge size_t.
    if (index < 0 || index >= Count()) raise(err::ItemNotFoundInCollection, "Item not found in this collection.");
    return tables_[static_cast<std::size_t>(index)];
}

const TableDef& TableDefs::Item(std::string_view name) const {
    // The first table whose name matches by sameName answers.
    for (const auto& t : tables_) {
        if (detail::sameName(t.Name(), name)) return t;
    }
    raise(err::ItemNotFoundInCollection, "Item not found in this collection.");
}

}  // namespace dao
