#pragma once
// One open SQLCipher connection: the statements, the knowledge of the tables, the translation of
// the dialect, and the mapping of the engine's failures onto the desktop engine's numbers.

#include "platform/dao/detail/log_syncer.h"
#include "platform/dao/detail/schema.h"
#include "platform/dao/detail/sql_translator.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

class Connection;

// A prepared statement lent from the connection's cache; reset and returned when it goes.
class Statement {
public:
    Statement(Connection& connection, sqlite3_stmt* statement) : connection_(&connection), statement_(statement) {}
    Statement(Statement&& other) noexcept : connection_(other.connection_), statement_(other.statement_) {
        other.statement_ = nullptr;
    }
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    void bind(int index, const runtime::Variant& value);
    void bindInt64(int index, std::int64_t value);
    void bindInt64(const char* name, std::int64_t value);
    // The literals of a select (LiteralParameter) that this statement holds.
    void bindLiterals(const std::vector<LiteralParameter>& literals);
    // True while there is a row; raises on failure.
    bool step();
    int columnCount() const;
    int parameterCount() const;
    runtime::Variant column(int index, ColumnKind kind) const;
    std::int64_t columnInt64(int index) const;
    std::string columnText(int index) const;

private:
    Connection* connection_;
    sqlite3_stmt* statement_;
};

// How a connection takes its file.
enum class Opening {
    Create,      // a new file
    ReadWrite,   // an existing file, read and written
    ReadOnly,    // an existing file, only read as the caller asked
    Unwritable,  // an existing file this process cannot write: only read, and nothing made beside it
};

class Connection : public SchemaSource {
public:
    // Opens (or makes) the file; raises on failure.
    Connection(const std::string& path, Opening opening, bool exclusive, const std::string& password);
    ~Connection() override;

    bool isOpen() const { return db_ != nullptr; }
    void close();
    // The databases that use the connection; it closes when the last one lets it go.
    void attach() { ++users_; }
    void detach();
    bool readOnly() const { return readOnly_; }

    Statement prepare(const std::string& sql);
    // Runs a statement without results; gives the rows changed.
    long execute(const std::string& sql);

    // The dialect's statement, translated (kept for the statements used again). The translation of
    // a select of a shape seen before (shapeOf) holds until the next translation.
    const Translation& translate(std::string_view sql);

    const TableInfo* table(std::string_view name) override;
    // Every table, as of the last reload.
    std::vector<const TableInfo*> tables();
    void reloadSchema();

    void begin();
    void commit();
    void rollback();
    // While on (counted), commits return once written and reach the disk in the background,
    // several with one wait for the disk. Off waits for them.
    void syncInBackground(bool on);
    // Until the commits so far are on the disk; raises when one did not get there.
    void awaitSyncs();
    int transactionDepth() const { return transactionDepth_; }

    std::int64_t lastInsertRowid() const;
    long changes() const;

    // Raises the desktop engine's error for a failure of the engine.
    [[noreturn]] void fail(int code) const;

private:
    friend class Statement;
    void giveBack(sqlite3_stmt* statement);
    // The translation shared by the selects of a shape, made from this one when it is the first;
    // none when a literal of the shape shapes the translation.
    const Translation* ofShape(const std::string& shape, std::string_view sql, bool numbers, std::size_t literals);

    static int afterCommit(void* self, sqlite3* db, const char* name, int logFrames);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool readOnly_ = false;
    int backgroundSyncs_ = 0;
    std::unique_ptr<LogSyncer> syncer_;  // while commits are synced in the background
    std::unordered_map<std::string, sqlite3_stmt*> idle_;  // prepared statements not in use
    std::map<std::string, std::shared_ptr<TableInfo>> tables_;  // by upper-cased name
    std::vector<std::shared_ptr<TableInfo>> retired_;          // kept alive for a translation in progress
    std::unordered_map<std::string, Translation> translations_;
    // Selects by their shape (shapeOf): one translation with literal parameters, or none when the
    // translation depends on a literal.
    std::unordered_map<std::string, std::optional<Translation>> shapes_;
    // The latest selects of a known shape by their text, with their literals as parameters.
    std::unordered_map<std::string, Translation> shapedTexts_;
    bool schemaLoaded_ = false;
    int transactionDepth_ = 0;
    int users_ = 0;
};

// The engine's message for a failure, for descriptions.
std::string engineMessage(int code);

}  // namespace dao::detail
