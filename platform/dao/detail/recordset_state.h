#pragma once
// What a record set holds: for a set on one table the row identifiers in the statement's order
// (each row read when it becomes current), for other selects the rows themselves; the position,
// the pending AddNew or Edit, and the find result.

#include "platform/dao/detail/connection.h"
#include "platform/dao/detail/sql_translator.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dao::detail {

struct RecordsetState {
    RecordsetState(std::shared_ptr<Connection> connection, std::shared_ptr<const bool> databaseOpen,
                   Translated select, bool readOnly);

    const std::shared_ptr<Connection> connection;
    const std::shared_ptr<const bool> databaseOpen;  // the database it came from
    const std::shared_ptr<const KeptTranslation> translation;
    const SelectPlan& plan;
    const std::string& sql;  // the translated select (rows fetched at once)
    const FieldNames& fieldNames;
    const std::vector<LiteralParameter> literals;  // bound in every statement made from the plan
    const bool keyset;
    const bool readOnly;
    bool closed = false;

    std::vector<std::int64_t> keys;
    std::size_t loaded = 0;  // keys read by the statement; those after it were added through the set
    std::vector<char> deleted;
    std::vector<std::vector<runtime::Variant>> rows;
    long live = 0;

    long pos = -1;
    bool bof = true;
    bool eof = true;

    long cachedPos = -2;
    bool cachedMissing = false;
    std::vector<runtime::Variant> cached;

    int editMode = 0;
    std::vector<runtime::Variant> buffer;
    std::vector<char> dirty;

    bool noMatch = false;
    long lastModified = -1;

    void load();
    long size() const;
    bool isDeleted(long index) const;
    long nextLive(long from) const;      // the first record after from that is not deleted, or -1
    long previousLive(long from) const;  // the last record before from that is not deleted, or -1
    void moveTo(long index);
    bool hasCurrent() const;
    void invalidateRow();
    void cancelEdit();
    // The values of the current record: 3021 without one, 3167 when it was deleted.
    const std::vector<runtime::Variant>& currentRow();
};

}  // namespace dao::detail
