/*
 * Copies every table of a source database into an empty target. For each source table it builds
 * CREATE TABLE from the field definitions, adds the indexes that tables() lists for a layout of
 * the same name, then reads all rows through a snapshot and appends them through a dynaset on the
 * new table. All writing to the target runs in one RunIndivisibly call, so the emptiness check,
 * the tables and the rows form one step.
 */
#include "db/copy.h"

#include "db/sql_text.h"
#include "db/tables.h"
#include "platform/runtime/text.h"

#include <stdexcept>

namespace db {

namespace {

// The dialect's type of a field, as its table definition gives it.
std::string dialectType(const dao::FieldDef& field) {
    switch (field.type) {
        // A text size of 0 or less becomes 255: size 50 gives TEXT(50), size 0 gives TEXT(255).
        // Every type not listed below falls to DOUBLE.
        case dao::dbText: return "TEXT(" + std::to_string(field.size > 0 ? field.size : 255) + ")";
        case dao::dbMemo: return "MEMO";
        case dao::dbBoolean: return "BOOLEAN";
        case dao::dbByte: return "BYTE";
        case dao::dbInteger: return "SHORT";
        case dao::dbLong: return "LONG";
        case dao::dbCurrency: return "CURRENCY";
        case dao::dbSingle: return "SINGLE";
        case dao::dbDate: return "DATETIME";
        default: return "DOUBLE";
    }
}

// The system's indexes on a copied table.
void createIndexes(dao::Database& target, const dao::TableDef& table) {
    for (const auto& layout : tables()) {
        // Names are compared without regard to case; a table that no layout names gets no index.
        if (!runtime::equalsNoCase(layout.name, table.Name())) continue;
        for (const auto& index : layout.indexes)
            target.Execute("CREATE INDEX " + sqlName(index.name) + " ON " + sqlName(table.Name()) + " (" + index.keys + ")");
    }
}

}  // namespace

CopyCount copyDatabase(dao::Database& source, dao::Database& target,
                       const std::function<void(const std::string&)>& progress) {
    CopyCount count;
    source.TableDefs().Refresh();
    target.RunIndivisibly([&] {
        target.TableDefs().Refresh();
        // Checked before any statement runs, so a target that already has tables receives nothing.
        if (target.TableDefs().Count() > 0) throw std::invalid_argument("the target holds tables already");
        for (int t = 0; t < source.TableDefs().Count(); ++t) {
            const dao::TableDef& table = source.TableDefs().Item(t);
            if (progress) progress(table.Name());
            std::string columns;
            for (const auto& f : table.Fields())
                columns += (columns.empty() ? "" : ", ") + sqlName(f.name) + " " + dialectType(f);
            target.Execute("CREATE TABLE " + sqlName(table.Name()) + " (" + columns + ")");
            createIndexes(target, table);
            auto rows = source.CreateSnapshot("select * from " + sqlName(table.Name()));
            auto copies = target.CreateDynaset("select * from " + sqlName(table.Name()));
            const int fields = rows->Fields().Count();
            for (; !rows->Eof(); rows->MoveNext()) {
                copies->AddNew();
                // Position f is used in both record sets because the target's columns were created
                // from the source's fields in the same order.
                for (int f = 0; f < fields; ++f) {
                    const runtime::Variant value = rows->Fields()[f].Value();
                    if (!value.isNull()) copies->Fields()[f] = value;
                }
                copies->Update();
                ++count.rows;
            }
            ++count.tables;
        }
    });
    target.TableDefs().Refresh();
    return count;
}

}  // namespace db
