#pragma once
// What the translator and the record sets know of the tables: names as stored, and each column's
// kind as declared ("TEXT(255)", "DOUBLE", "INTEGER", "DATETIME", "BOOLEAN", "TEXT" for memo).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dao::detail {

enum class ColumnKind { Text, Memo, Number, Long, Date, Boolean, Unknown };

struct ColumnInfo {
    std::string name;  // as created
    ColumnKind kind = ColumnKind::Unknown;
    int size = 0;      // characters of a text column; 0 when unlimited or not text
    std::string declared;  // the type as declared, upper-cased: tells "SHORT" and "CURRENCY" apart
};

struct TableInfo {
    std::string name;  // as created
    std::vector<ColumnInfo> columns;
    // The column of that name, without regard to case.
    const ColumnInfo* find(std::string_view column) const;
    // Makes find quick; called once the columns are complete.
    void index();

private:
    std::unordered_map<std::string, std::size_t> byKey_;
};

// The kind and size of a column from its declared type; unknown types follow SQLite's affinity rules.
ColumnInfo columnFromDeclaredType(std::string name, std::string_view declaredType);
// The declared type that stands for a kind ("TEXT(255)", "DOUBLE", ...).
std::string declaredType(ColumnKind kind, int size);
// The declared type a table definition keeps for a type of the dialect: the desktop engine's
// narrower numbers (BYTE, SHORT, CURRENCY, SINGLE) by their own names, every other by its kind.
std::string declaredType(std::string_view dialectType, ColumnKind kind, int size);

// Which engine a translation is written for: the file (SQLite) or a PostgreSQL server.
enum class Engine { File, Server };

// The tables of one open database, looked up without regard to case.
class SchemaSource {
public:
    virtual ~SchemaSource() = default;
    virtual Engine engine() const { return Engine::File; }
    // The table, or none; an implementation may reload its knowledge once before saying none.
    virtual const TableInfo* table(std::string_view name) = 0;
};

}  // namespace dao::detail
