/*
 * Maps declared column types to the column kinds the rest of the code works with, maps kinds back
 * to declared types, and finds a table's column by name. columnFromDeclaredType upper-cases the
 * declared text, tries the exact names of the dialect first, then falls back to substring tests.
 * TableInfo::find uses the case-folded map once index() has filled it, and a linear scan
 * otherwise.
 */
#include "platform/dao/detail/schema.h"

#include "platform/dao/detail/names.h"

#include <cctype>
#include <string>

namespace dao::detail {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const ColumnInfo* TableInfo::find(std::string_view column) const {
    // The map is used only while it holds one entry per column. Before index() runs, after columns
    // are added later, or when two names fold to the same key, the sizes differ and the scan below
    // is used instead.
    if (byKey_.size() == columns.size()) {
        auto it = byKey_.find(nameKey(column));
        return it == byKey_.end() ? nullptr : &columns[it->second];
    }
    for (const auto& c : columns) {
        if (sameName(c.name, column)) return &c;
    }
    return nullptr;
}

void TableInfo::index() {
    byKey_.clear();
    // emplace keeps the first column under a key, so of two names that fold alike, the earlier one
    // is found.
    for (std::size_t i = 0; i < columns.size(); ++i) byKey_.emplace(nameKey(columns[i].name), i);
}

ColumnInfo columnFromDeclaredType(std::string name, std::string_view declaredType) {
    ColumnInfo info;
    info.name = std::move(name);
    const std::string type = upper(declaredType);
    info.declared = type;
    auto startsWith = [&](std::string_view prefix) { return type.rfind(prefix, 0) == 0; };
    if (startsWith("TEXT(") || startsWith("VARCHAR(") || startsWith("CHAR(")) {
        info.kind = ColumnKind::Text;
        // The size is the number after the opening parenthesis, and atoi stops at the closing one:
        // "TEXT(50)" gives 50.
        info.size = std::atoi(type.c_str() + type.find('(') + 1);
    } else if (type == "TEXT" || type == "MEMO" || type == "LONGTEXT") {
        info.kind = ColumnKind::Memo;
    } else if (type == "DOUBLE" || type == "FLOAT" || type == "REAL" || type == "NUMBER" || type == "CURRENCY" ||
               type == "SINGLE") {
        info.kind = ColumnKind::Number;
    } else if (type == "INTEGER" || type == "LONG" || type == "INT" || type == "SHORT" || type == "BYTE") {
        info.kind = ColumnKind::Long;
    } else if (type == "DATETIME" || type == "DATE" || type == "TIME") {
        info.kind = ColumnKind::Date;
    } else if (type == "BOOLEAN" || type == "BIT" || type == "YESNO" || type == "LOGICAL") {
        info.kind = ColumnKind::Boolean;
    } else if (type.find("INT") != std::string::npos) {
        info.kind = ColumnKind::Long;
    } else if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
               type.find("TEXT") != std::string::npos) {
        info.kind = ColumnKind::Memo;
    } else if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos ||
               type.find("DOUB") != std::string::npos) {
        info.kind = ColumnKind::Number;
    } else {
        info.kind = ColumnKind::Unknown;
    }
    return info;
}

std::string declaredType(ColumnKind kind, int size) {
    switch (kind) {
        // A text column without a size is declared as TEXT(255).
        case ColumnKind::Text: return "TEXT(" + std::to_string(size > 0 ? size : 255) + ")";
        case ColumnKind::Memo: return "TEXT";
        case ColumnKind::Number: return "DOUBLE";
        case ColumnKind::Long: return "INTEGER";
        case ColumnKind::Date: return "DATETIME";
        case ColumnKind::Boolean: return "BOOLEAN";
        case ColumnKind::Unknown: break;
    }
    return "";
}

std::string declaredType(std::string_view dialectType, ColumnKind kind, int size) {
    const std::string type = upper(dialectType);
    // These narrower numbers keep their own names, because their kinds alone would write them back
    // as DOUBLE or INTEGER. SMALLINT is kept under the dialect's name SHORT.
    if (type == "BYTE" || type == "CURRENCY" || type == "SINGLE" || type == "SHORT") return type;
    if (type == "SMALLINT") return "SHORT";
    return declaredType(kind, size);
}

}  // namespace dao::detail
