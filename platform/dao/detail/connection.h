#pragma once
// One open connection to a database, whichever engine holds it: the statements, the knowledge of
// the tables, the translation of the dialect, and the mapping of the engine's failures onto the
// desktop engine's numbers. The file engine is sqlite_connection.h, the server one
// server_connection.h; the record sets and databases above see only this.

#include "platform/dao/detail/field_names.h"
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

namespace dao::detail {

// What an engine's prepared statement does; Statement lends it out.
class StatementBackend {
public:
    virtual ~StatementBackend() = default;
    // Parameters by place from 1 (?1) or by name (":row").
    virtual void bind(int index, const runtime::Variant& value) = 0;
    virtual void bindInt64(int index, std::int64_t value) = 0;
    virtual void bindInt64(const char* name, std::int64_t value) = 0;
    virtual void bindLiterals(const std::vector<LiteralParameter>& literals) = 0;
    virtual bool step() = 0;
    virtual int columnCount() const = 0;
    virtual int parameterCount() const = 0;
    virtual runtime::Variant column(int index, ColumnKind kind) const = 0;
    virtual std::int64_t columnInt64(int index) const = 0;
    virtual std::string columnText(int index) const = 0;
};

// A statement of the connection's engine, given back to the connection when it goes.
class Statement {
public:
    explicit Statement(std::unique_ptr<StatementBackend> backend) : backend_(std::move(backend)) {}
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) = delete;
    ~Statement() = default;

    void bind(int index, const runtime::Variant& value) { backend_->bind(index, value); }
    void bindInt64(int index, std::int64_t value) { backend_->bindInt64(index, value); }
    void bindInt64(const char* name, std::int64_t value) { backend_->bindInt64(name, value); }
    // The literals of a select (LiteralParameter) that this statement holds.
    void bindLiterals(const std::vector<LiteralParameter>& literals) { backend_->bindLiterals(literals); }
    // True while there is a row; raises on failure.
    bool step() { return backend_->step(); }
    int columnCount() const { return backend_->columnCount(); }
    int parameterCount() const { return backend_->parameterCount(); }
    runtime::Variant column(int index, ColumnKind kind) const { return backend_->column(index, kind); }
    std::int64_t columnInt64(int index) const { return backend_->columnInt64(index); }
    std::string columnText(int index) const { return backend_->columnText(index); }

private:
    std::unique_ptr<StatementBackend> backend_;
};

// A translation as a connection keeps it: shared by the statements of its shape and by the record
// sets opened from them, which find its fields by name.
struct KeptTranslation {
    explicit KeptTranslation(Translation made) : translation(std::move(made)), fieldNames(translation.select.fields) {}
    Translation translation;
    FieldNames fieldNames;
};

// A statement of the dialect as the engine runs it: the translation and the values its literal
// parameters take for this statement (none when it holds none).
struct Translated {
    std::shared_ptr<const KeptTranslation> kept;
    std::vector<LiteralParameter> parameters;

    const Translation& translation() const { return kept->translation; }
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
    ~Connection() override = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // The databases that use the connection; it closes when the last one lets it go.
    void attach() { ++users_; }
    void detach();
    virtual bool readOnly() const = 0;

    virtual Statement prepare(const std::string& sql) = 0;
    // Runs a statement without results; gives the rows changed.
    virtual long execute(const std::string& sql) = 0;

    // The dialect's statement, translated: kept for the statements used again, and shared by the
    // selects of one shape (shapeOf).
    Translated translate(std::string_view sql);

    const TableInfo* table(std::string_view name) override;
    // Every table, as of the last reload.
    std::vector<const TableInfo*> tables();
    void reloadSchema();

    // A step of RunIndivisibly: begun by taking the write lock shared by every writer.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // While on (counted), commits may return once written and reach the disk in the background.
    // Off waits for them.
    virtual void syncInBackground(bool on) = 0;
    // Until the commits so far are on the disk; raises when one did not get there.
    virtual void awaitSyncs() = 0;
    virtual int transactionDepth() const = 0;

    // The row identifier of the row last added through this connection.
    virtual std::int64_t lastInsertRowid() = 0;
    virtual long changes() const = 0;

    // How the engine would run a translated statement, one line per step.
    virtual std::vector<std::string> queryPlan(const std::string& sql,
                                               const std::vector<LiteralParameter>& literals) = 0;

protected:
    // The tables as the engine holds them now, in the order they were made.
    virtual std::vector<std::shared_ptr<TableInfo>> loadTables() = 0;
    // Forgets what was translated (the connection closes).
    void forgetTranslations();

private:
    // The translation shared by the selects of a shape, made from this one when it is the first;
    // none when a literal of the shape shapes the translation.
    std::shared_ptr<const KeptTranslation> ofShape(const std::string& shape, std::string_view sql, bool numbers,
                                                   std::size_t literals);
    // Keeps a statement's translation for its text, making room when there is none.
    const Translated& keep(std::string text, Translated translated);

    std::map<std::string, std::shared_ptr<TableInfo>> tables_;  // by upper-cased name
    std::vector<std::shared_ptr<TableInfo>> retired_;          // kept alive for a translation in progress
    // Statements by their text: those translated as they are, and the latest selects of a known
    // shape (with their literals as parameters), each kind bounded on its own.
    std::unordered_map<std::string, Translated> texts_;
    std::size_t shapedTexts_ = 0;
    // Selects by their shape (shapeOf): one translation with literal parameters, or none when the
    // translation depends on a literal.
    std::unordered_map<std::string, std::shared_ptr<const KeptTranslation>> shapes_;
    bool schemaLoaded_ = false;
    int users_ = 0;
};

}  // namespace dao::detail
