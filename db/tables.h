#pragma once
// The tables of the system, their fields, types and indexes, and the making of a new database.

#include "platform/dao/dao.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace db {

enum class FieldKind { Text, Number, Date };

struct FieldLayout {
    std::string name;  // as the main writer spells it ("E-mail", "OfficeLocationPostOficeBox")
    FieldKind kind = FieldKind::Text;
};

struct IndexLayout {
    std::string name;
    std::string keys;  // the dialect's key list: "AccountId", "TYPE, CODE", "UCase(Trim([E-mail]))"
};

struct TableLayout {
    std::string name;
    std::vector<FieldLayout> fields;
    std::vector<IndexLayout> indexes;
};

// The ten tables the system's statements name, in the order they are made.
const std::vector<TableLayout>& tables();
const TableLayout& table(std::string_view name);  // any case; throws std::out_of_range when unknown

// The name a field is offered under in QMFIELD: its column name without "/" and "-".
std::string offeredFieldName(std::string_view column);

// Makes the tables and indexes in an empty database, the counter row (TYPE 'CODE', CODE '1000',
// Value 'UNIQ') and one QMFIELD row per column of QMACCOUNT, QMCONTACT and QMOPPORTUNITY.
void createTables(dao::Database& database);

// A new database file keyed with the password, with everything createTables makes.
dao::DatabasePtr createDatabase(const std::filesystem::path& file, std::string_view password);

}  // namespace db
