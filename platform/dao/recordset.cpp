/*
 * Implements a DAO-style recordset over a translated SELECT, with field access, navigation, find
 * and editing. A RecordsetState holds one of two kinds of set. A keyset set holds the rowids of
 * its records and fetches one record at a time through rowSql, caching it. A snapshot set holds
 * copies of every row and is always read-only. Field and Fields are light views that hold an index
 * into the plan's fields and read through the owning Recordset. Edits go into a buffer with
 * per-field dirty flags between AddNew or Edit and Update, which writes only the dirty columns,
 * and any move discards a pending edit.
 */
#include "platform/dao/dao.h"

#include "platform/dao/detail/connection.h"
#include "platform/dao/detail/names.h"
#include "platform/dao/detail/recordset_state.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <cmath>
#include <unordered_set>

namespace dao {

namespace err = runtime::err;
using detail::ColumnKind;
using runtime::raise;
using runtime::Variant;
using runtime::VariantKind;

namespace {

// Maps a column kind to its DAO field type constant; Unknown falls back to dbText.
int fieldType(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text: return dbText;
        case ColumnKind::Memo: return dbMemo;
        case ColumnKind::Number: return dbDouble;
        case ColumnKind::Long: return dbLong;
        case ColumnKind::Date: return dbDate;
        case ColumnKind::Boolean: return dbBoolean;
        case ColumnKind::Unknown: break;
    }
    return dbText;
}

// Text reports its declared size; Memo and Unknown report 0.
int fieldSize(const detail::ResultField& field) {
    switch (field.kind) {
        case ColumnKind::Text: return field.size;
        case ColumnKind::Number:
        case ColumnKind::Date: return 8;
        case ColumnKind::Long: return 4;
        case ColumnKind::Boolean: return 1;
        default: return 0;
    }
}

[[noreturn]] void conversionError() { raise(err::DataTypeConversion, "Data type conversion error."); }

// A value given to a field, turned into the field's type as the desktop engine did.
Variant convertForField(const detail::ResultField& field, const Variant& value) {
    // Empty and Null are both stored as Null, and objects are rejected before any conversion is
    // tried.
    if (value.isEmpty() || value.isNull()) return runtime::Null;
    if (value.isObject()) conversionError();
    // Any runtime error raised by a conversion is turned into a conversion error, except
    // FieldTooSmall, which is rethrown as it is.
    try {
        switch (field.kind) {
            case ColumnKind::Text:
            case ColumnKind::Memo: {
                std::string text = value.kind() == VariantKind::String ? value.asString() : runtime::toText(value);
                // Only Text with a positive size is length-checked, as counted by runtime::length;
                // with size 5, a six-character value raises FieldTooSmall, while Memo has no
                // limit.
                if (field.kind == ColumnKind::Text && field.size > 0 &&
                    runtime::length(text) > static_cast<std::size_t>(field.size))
                    raise(err::FieldTooSmall);
                return text;
            }
            case ColumnKind::Number: return runtime::toDouble(value);
            case ColumnKind::Long: return runtime::toLong(value);
            case ColumnKind::Date: {
                runtime::DateValue date = runtime::toDate(value);
                // A date that converts but lies outside the valid serial range still counts as a
                // conversion error.
                if (!runtime::isValidDateSerial(date.serial)) conversionError();
                return date;
            }
            case ColumnKind::Boolean: return runtime::toBoolean(value);
            // A column of unknown kind keeps the value unchanged.
            case ColumnKind::Unknown: return value;
        }
    } catch (const runtime::RuntimeError& e) {
        if (e.number() == err::FieldTooSmall) throw;
        conversionError();
    }
    // Reached only for a kind outside the listed cases.
    return value;
}


}  // namespace

// ---- Field and Fields

const std::string& Field::Name() const { return owner_->state().plan.fields[index_].name; }
// Every Field accessor goes through the owner's state(), so on a closed set each one raises
// ObjectInvalid.
int Field::Type() const { return fieldType(owner_->state().plan.fields[index_].kind); }
int Field::Size() const { return fieldSize(owner_->state().plan.fields[index_]); }
Variant Field::Value() const { return owner_->fieldValue(index_); }
void Field::SetValue(const Variant& value) { owner_->setFieldValue(index_, value); }

Field& Fields::Item(std::string_view name) {
    // The name is looked up in the translation's fieldNames map, whose result is an index into
    // fields_.
    if (const auto found = owner_->state().fieldNames.find(name)) return fields_[*found];
    raise(err::ItemNotFoundInCollection, "Item not found in this collection.");
}

Field& Fields::Item(int index) {
    // Valid indexes run from 0 to Count() - 1.
    if (index < 0 || index >= Count()) raise(err::ItemNotFoundInCollection, "Item not found in this collection.");
    return fields_[static_cast<std::size_t>(index)];
}

// ---- Recordset

Recordset::Recordset(std::unique_ptr<detail::RecordsetState> state) : state_(std::move(state)) {
    // Each Field keeps this Recordset and its column index, so it reads the current values rather
    // than a copy.
    fields_.owner_ = this;
    fields_.fields_.reserve(state_->plan.fields.size());
    for (std::size_t i = 0; i < state_->plan.fields.size(); ++i) fields_.fields_.push_back(Field(this, i));
}

Recordset::~Recordset() = default;

detail::RecordsetState& Recordset::state() const {
    // Every public call passes this gate, which raises ObjectInvalid when the set is closed, the
    // shared database flag is false, or the connection has been closed.
    if (!state_ || state_->closed || !*state_->databaseOpen || !state_->connection->isOpen())
        raise(err::ObjectInvalid, "Object invalid or no longer set.");
    return *state_;
}

dao::Fields& Recordset::Fields() {
    // Called only for its check.
    state();
    return fields_;
}

bool Recordset::Eof() const { return state().eof; }
bool Recordset::Bof() const { return state().bof; }
// Counts live records: loaded keys minus deletions plus records added through AddNew, or all rows
// of a snapshot.
long Recordset::RecordCount() const { return state().live; }
bool Recordset::NoMatch() const { return state().noMatch; }
int Recordset::EditMode() const { return state().editMode; }
bool Recordset::Updatable() const { return !state().readOnly; }

void Recordset::MoveFirst() {
    auto& s = state();
    // Moves discard any pending AddNew or Edit without writing it.
    s.cancelEdit();
    long first = s.nextLive(-1);
    if (first < 0) raise(err::NoCurrentRecord);
    s.moveTo(first);
}

void Recordset::MoveLast() {
    auto& s = state();
    s.cancelEdit();
    // Starting from size() makes previousLive begin at the last slot.
    long last = s.previousLive(s.size());
    if (last < 0) raise(err::NoCurrentRecord);
    s.moveTo(last);
}

void Recordset::MoveNext() {
    auto& s = state();
    s.cancelEdit();
    // MoveNext raises only when already at EOF; moving past the last live record instead sets EOF.
    // With three records, moving on from index 2 gives pos 3 with EOF true.
    if (s.eof) raise(err::NoCurrentRecord);
    long next = s.nextLive(s.pos);
    if (next < 0) {
        s.pos = s.size();
        s.eof = true;
        s.bof = false;
    } else {
        s.moveTo(next);
    }
}

void Recordset::MovePrevious() {
    auto& s = state();
    s.cancelEdit();
    if (s.bof) raise(err::NoCurrentRecord);
    long previous = s.previousLive(s.pos);
    // Mirrors MoveNext: running off the front leaves pos at -1 with BOF set.
    if (previous < 0) {
        s.pos = -1;
        s.bof = true;
        s.eof = false;
    } else {
        s.moveTo(previous);
    }
}

long Recordset::Bookmark() const {
    auto& s = state();
    if (!s.hasCurrent()) raise(err::NoCurrentRecord);
    // A bookmark is the record's slot index; deleted records keep their slots, so the bookmarks of
    // other records stay valid.
    return s.pos;
}

void Recordset::SetBookmark(long bookmark) {
    auto& s = state();
    // The bookmark is checked before the edit is cancelled, so a rejected bookmark leaves a
    // pending edit in place.
    if (bookmark < 0 || bookmark >= s.size() || s.isDeleted(bookmark)) raise(err::InvalidArgument, "Not a valid bookmark.");
    s.cancelEdit();
    s.moveTo(bookmark);
}

long Recordset::LastModified() const {
    auto& s = state();
    if (s.lastModified < 0) raise(err::NoCurrentRecord);
    return s.lastModified;
}

Variant Recordset::fieldValue(std::size_t index) const {
    auto& s = state();
    // During an edit, values are read from the buffer, so after AddNew every field reads as Null
    // until it is set.
    if (s.editMode != dbEditNone) return s.buffer[index];
    return s.currentRow()[index];
}

void Recordset::setFieldValue(std::size_t index, const Variant& value) {
    auto& s = state();
    if (s.editMode == dbEditNone)
        raise(err::UpdateWithoutAddNewOrEdit, "Update or CancelUpdate without AddNew or Edit.");
    const auto& field = s.plan.fields[index];
    // A field with no base column, such as a computed expression, cannot be written.
    if (field.baseColumn.empty()) raise(err::FieldCannotBeUpdated, "Field cannot be updated.");
    s.buffer[index] = convertForField(field, value);
    // The dirty flag is what makes Update write this column.
    s.dirty[index] = 1;
}

void Recordset::FindFirst(std::string_view criteria) { find(criteria, -1); }

void Recordset::FindNext(std::string_view criteria) {
    auto& s = state();
    // At EOF the search starts at size(), so FindNext finds nothing; FindFirst passes -1 to start
    // at slot 0.
    find(criteria, s.eof ? s.size() : s.pos);
}

void Recordset::find(std::string_view criteria, long after) {
    auto& s = state();
    s.cancelEdit();
    // NoMatch is set first, and the position stays unchanged unless a record is found.
    s.noMatch = true;
    if (s.keyset) {
        // Keyset path: one query collects every matching rowid, then the keys are walked in slot
        // order after the start, skipping deleted slots.
        const std::string condition = detail::translateCriteria(criteria, s.plan, *s.connection);
        std::unordered_set<std::int64_t> matching;
        {
            auto statement = s.connection->prepare("SELECT " + detail::quotedName(s.connection->engine(), s.plan.qualifier) + ".rowid FROM " +
                                                   s.plan.fromSql + " WHERE (" + s.plan.whereSql + ") AND (" +
                                                   condition + ")");
            statement.bindLiterals(s.literals);
            while (statement.step()) matching.insert(statement.columnInt64(0));
        }
        for (long i = after + 1; i < s.size(); ++i) {
            if (s.isDeleted(i)) continue;
            const std::int64_t key = s.keys[static_cast<std::size_t>(i)];
            bool found = matching.count(key) > 0;
            // Only slots at or past loaded come from AddNew. Each of these is tested alone with
            // its rowid and the condition, leaving out the plan's WHERE clause.
            if (!found && static_cast<std::size_t>(i) >= s.loaded) {
                // A record added through the set belongs to it whether or not the statement finds it.
                auto one = s.connection->prepare("SELECT 1 FROM " + s.plan.fromSql + " WHERE " +
                                                 detail::quotedName(s.connection->engine(), s.plan.qualifier) + ".rowid = :row AND (" + condition + ")");
                one.bindInt64(":row", key);
                one.bindLiterals(s.literals);
                found = one.step();
            }
            if (found) {
                s.noMatch = false;
                s.moveTo(i);
                return;
            }
        }
        return;
    }
    // Snapshot path: the criteria are rewritten as an expression over parameters and evaluated
    // once per stored row.
    const std::string condition = detail::translateCriteriaOverFields(criteria, s.plan.fields, *s.connection);
    const std::string sql = "SELECT CASE WHEN (" + condition + ") THEN 1 ELSE 0 END";
    for (long i = after + 1; i < s.size(); ++i) {
        auto statement = s.connection->prepare(sql);
        const auto& row = s.rows[static_cast<std::size_t>(i)];
        // A row's values are bound to parameters 1..used in field order; binding stops at
        // whichever is smaller, the row's width or the number of parameters.
        const std::size_t used = std::min(row.size(), static_cast<std::size_t>(statement.parameterCount()));
        for (std::size_t f = 0; f < used; ++f) statement.bind(static_cast<int>(f + 1), row[f]);
        if (statement.step() && statement.columnInt64(0) == 1) {
            s.noMatch = false;
            s.moveTo(i);
            return;
        }
    }
}

void Recordset::AddNew() {
    auto& s = state();
    if (s.readOnly) raise(err::DatabaseReadOnly, "Cannot update. Database or object is read-only.");
    // AddNew needs no current record; it starts with every field Null and none dirty.
    s.editMode = dbEditAdd;
    s.buffer.assign(s.plan.fields.size(), runtime::Null);
    s.dirty.assign(s.plan.fields.size(), 0);
}

void Recordset::Edit() {
    auto& s = state();
    if (s.readOnly) raise(err::DatabaseReadOnly, "Cannot update. Database or object is read-only.");
    // currentRow raises NoCurrentRecord or RecordDeleted before anything changes, so a failed Edit
    // leaves the buffer and edit mode as they were.
    s.buffer = s.currentRow();
    s.dirty.assign(s.plan.fields.size(), 0);
    s.editMode = dbEditInProgress;
}

void Recordset::CancelUpdate() {
    auto& s = state();
    if (s.editMode == dbEditNone)
        raise(err::UpdateWithoutAddNewOrEdit, "Update or CancelUpdate without AddNew or Edit.");
    s.cancelEdit();
}

void Recordset::Update() {
    auto& s = state();
    if (s.editMode == dbEditNone)
        raise(err::UpdateWithoutAddNewOrEdit, "Update or CancelUpdate without AddNew or Edit.");
    std::vector<std::size_t> changed;
    // Dirty columns are gathered in field order; this order numbers the SQL parameters.
    for (std::size_t i = 0; i < s.dirty.size(); ++i) {
        if (s.dirty[i]) changed.push_back(i);
    }
    const std::string table = detail::quotedName(s.connection->engine(), s.plan.table);
    if (s.editMode == dbEditAdd) {
        std::string sql;
        if (changed.empty()) {
            // With no field set, the new row takes the table's default values.
            sql = "INSERT INTO " + table + " DEFAULT VALUES";
        } else {
            std::string columns, values;
            for (std::size_t i = 0; i < changed.size(); ++i) {
                columns += (i ? ", " : "") + detail::quotedName(s.connection->engine(), s.plan.fields[changed[i]].baseColumn);
                // With fields 0 and 2 dirty, this builds the columns "a, c" and the values "?1,
                // ?2".
                values += (i ? ", ?" : "?") + std::to_string(i + 1);
            }
            sql = "INSERT INTO " + table + " (" + columns + ") VALUES (" + values + ")";
        }
        {
            auto statement = s.connection->prepare(sql);
            for (std::size_t i = 0; i < changed.size(); ++i)
                statement.bind(static_cast<int>(i + 1), s.buffer[changed[i]]);
            statement.step();
        }
        // Only keyset sets reach here, because snapshot sets are always read-only. The new rowid
        // takes a new slot past loaded, and the position does not move.
        s.keys.push_back(s.connection->lastInsertRowid());
        s.deleted.push_back(0);
        ++s.live;
        s.lastModified = s.size() - 1;
        s.editMode = dbEditNone;
        return;
    }
    // An Edit with nothing dirty writes nothing but still sets LastModified.
    if (!changed.empty()) {
        std::string sets;
        for (std::size_t i = 0; i < changed.size(); ++i)
            sets += (i ? ", " : "") + detail::quotedName(s.connection->engine(), s.plan.fields[changed[i]].baseColumn) + " = ?" + std::to_string(i + 1);
        long affected;
        {
            auto statement = s.connection->prepare("UPDATE " + table + " SET " + sets + " WHERE rowid = ?" +
                                                   std::to_string(changed.size() + 1));
            for (std::size_t i = 0; i < changed.size(); ++i)
                statement.bind(static_cast<int>(i + 1), s.buffer[changed[i]]);
            statement.bindInt64(static_cast<int>(changed.size() + 1), s.keys[static_cast<std::size_t>(s.pos)]);
            statement.step();
            // The change count is read right after the statement's step, before any other
            // statement runs.
            affected = s.connection->changes();
        }
        // The cached row is dropped so the next read fetches the values just written.
        s.invalidateRow();
        // Zero changed rows means the row no longer exists in the table; the edit mode is cleared
        // before raising.
        if (affected == 0) {
            s.editMode = dbEditNone;
            raise(err::RecordDeleted, "Record is deleted.");
        }
    }
    s.lastModified = s.pos;
    s.editMode = dbEditNone;
}

void Recordset::Delete() {
    auto& s = state();
    if (s.readOnly) raise(err::DatabaseReadOnly, "Cannot update. Database or object is read-only.");
    s.cancelEdit();
    s.currentRow();  // 3021 without a current record, 3167 when it is gone already
    {
        auto statement = s.connection->prepare("DELETE FROM " + detail::quotedName(s.connection->engine(), s.plan.table) + " WHERE rowid = ?1");
        statement.bindInt64(1, s.keys[static_cast<std::size_t>(s.pos)]);
        statement.step();
    }
    // The slot is kept and marked deleted, so the position stays on it and the indexes of later
    // records do not shift.
    s.deleted[static_cast<std::size_t>(s.pos)] = 1;
    --s.live;
    s.invalidateRow();
}

void Recordset::Close() {
    state();
    // Once closed, every later call, including a second Close, raises ObjectInvalid through
    // state().
    state_->closed = true;
    state_->keys.clear();
    state_->rows.clear();
}

// ---- RecordsetState

namespace detail {

// Sets that are not keyset-based are always read-only, whatever the caller asked for.
RecordsetState::RecordsetState(std::shared_ptr<Connection> connection, std::shared_ptr<const bool> databaseOpen,
                               Translated select, bool readOnly)
    : connection(std::move(connection)),
      databaseOpen(std::move(databaseOpen)),
      translation(std::move(select.kept)),
      plan(translation->translation.select),
      sql(translation->translation.sql),
      fieldNames(translation->fieldNames),
      literals(std::move(select.parameters)),
      keyset(plan.keyset),
      readOnly(readOnly || !keyset) {}

void RecordsetState::load() {
    if (keyset) {
        auto statement = connection->prepare(plan.keysetSql);
        statement.bindLiterals(literals);
        while (statement.step()) keys.push_back(statement.columnInt64(0));
        // loaded marks the boundary between keys read from the database and keys added later by
        // AddNew.
        loaded = keys.size();
        deleted.assign(keys.size(), 0);
        live = static_cast<long>(keys.size());
    } else {
        auto statement = connection->prepare(sql);
        statement.bindLiterals(literals);
        const int count = static_cast<int>(plan.fields.size());
        while (statement.step()) {
            std::vector<Variant> row;
            row.reserve(plan.fields.size());
            for (int i = 0; i < count; ++i) row.push_back(statement.column(i, plan.fields[static_cast<std::size_t>(i)].kind));
            rows.push_back(std::move(row));
        }
        live = static_cast<long>(rows.size());
    }
    // Positions on slot 0 when there are any rows; otherwise both BOF and EOF are set, with pos at
    // -1.
    if (live > 0) {
        moveTo(0);
    } else {
        pos = -1;
        bof = eof = true;
    }
}

// Counts slots, including deleted ones.
long RecordsetState::size() const { return keyset ? static_cast<long>(keys.size()) : static_cast<long>(rows.size()); }

// Only keyset sets track deletions; rows of a snapshot are never deleted.
bool RecordsetState::isDeleted(long index) const { return keyset && deleted[static_cast<std::size_t>(index)]; }

long RecordsetState::nextLive(long from) const {
    for (long i = from + 1; i < size(); ++i) {
        if (!isDeleted(i)) return i;
    }
    return -1;
}

long RecordsetState::previousLive(long from) const {
    // from is clamped to size(), so any value past the end starts the search at the last slot.
    for (long i = std::min(from, size()) - 1; i >= 0; --i) {
        if (!isDeleted(i)) return i;
    }
    return -1;
}

void RecordsetState::moveTo(long index) {
    pos = index;
    // Landing on a record clears both BOF and EOF and drops the cached row.
    bof = eof = false;
    invalidateRow();
}

bool RecordsetState::hasCurrent() const { return !bof && !eof && pos >= 0 && pos < size(); }

// -2 never equals a valid position, including the -1 used for BOF.
void RecordsetState::invalidateRow() { cachedPos = -2; }

void RecordsetState::cancelEdit() {
    editMode = dbEditNone;
    buffer.clear();
    dirty.clear();
}

// A snapshot returns its stored row directly. A keyset set fetches the row by its rowid through
// rowSql and caches it for this position.
const std::vector<Variant>& RecordsetState::currentRow() {
    if (!hasCurrent()) raise(err::NoCurrentRecord);
    if (!keyset) return rows[static_cast<std::size_t>(pos)];
    if (deleted[static_cast<std::size_t>(pos)]) raise(err::RecordDeleted, "Record is deleted.");
    if (cachedPos != pos) {
        cached.clear();
        auto statement = connection->prepare(plan.rowSql);
        statement.bindInt64(":row", keys[static_cast<std::size_t>(pos)]);
        statement.bindLiterals(literals);
        // A row no longer found is remembered as missing, so repeated reads raise RecordDeleted
        // without querying again.
        cachedMissing = !statement.step();
        if (!cachedMissing) {
            const int count = static_cast<int>(plan.fields.size());
            for (int i = 0; i < count; ++i) cached.push_back(statement.column(i, plan.fields[static_cast<std::size_t>(i)].kind));
        }
        cachedPos = pos;
    }
    if (cachedMissing) raise(err::RecordDeleted, "Record is deleted.");
    return cached;
}

}  // namespace detail

}  // namespace dao
