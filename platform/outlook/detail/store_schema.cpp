#include "platform/outlook/detail/store_schema.h"

#include "platform/outlook/detail/sqlite.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace outlook::detail {

namespace {

constexpr int CurrentVersion = 4;

// Every statement may run on a file that already has the table: a version 1 file has the
// session's tables only if a session used them.
constexpr std::string_view MessageTables = R"sql(
CREATE TABLE IF NOT EXISTS store_info (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS folders (
    id INTEGER PRIMARY KEY,
    entry_id TEXT NOT NULL UNIQUE,
    parent_id INTEGER REFERENCES folders(id),
    name TEXT NOT NULL,
    name_key TEXT NOT NULL,
    item_type INTEGER NOT NULL,
    default_folder INTEGER UNIQUE,
    seq INTEGER NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS folders_by_name ON folders(parent_id, name_key);
CREATE TABLE IF NOT EXISTS folder_fields (
    folder_id INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
    name_key TEXT NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    PRIMARY KEY (folder_id, name_key));
CREATE TABLE IF NOT EXISTS items (
    id INTEGER PRIMARY KEY,
    entry_id TEXT NOT NULL UNIQUE,
    folder_id INTEGER NOT NULL REFERENCES folders(id),
    seq INTEGER NOT NULL,
    message_class TEXT NOT NULL,
    revision INTEGER NOT NULL,
    extras TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS items_by_folder ON items(folder_id, seq);
CREATE TABLE IF NOT EXISTS attachments (
    id INTEGER PRIMARY KEY,
    item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    type INTEGER NOT NULL,
    file_name TEXT NOT NULL,
    display_name TEXT NOT NULL,
    size INTEGER NOT NULL,
    content BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS attachments_by_item ON attachments(item_id, position);
CREATE TABLE IF NOT EXISTS address_entries (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL,
    address TEXT NOT NULL,
    type TEXT NOT NULL,
    display_type INTEGER NOT NULL,
    members TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS address_entries_by_name ON address_entries(name_key);
CREATE TABLE IF NOT EXISTS changes (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    origin TEXT NOT NULL,
    folder_id INTEGER NOT NULL,
    item_id INTEGER NOT NULL,
    kind INTEGER NOT NULL);
)sql";

// The command bars of the main window, the Outlook Bar, settings of the session, and the custom
// pages of items made from a template.
constexpr std::string_view SessionTables = R"sql(
CREATE TABLE IF NOT EXISTS command_bars (
    id INTEGER PRIMARY KEY,
    window TEXT NOT NULL,
    name TEXT NOT NULL,
    anchor INTEGER NOT NULL,
    type INTEGER NOT NULL,
    position INTEGER NOT NULL,
    visible INTEGER NOT NULL,
    enabled INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS command_bars_by_window ON command_bars(window, id);
CREATE TABLE IF NOT EXISTS command_bar_controls (
    id INTEGER PRIMARY KEY,
    bar_id INTEGER NOT NULL REFERENCES command_bars(id) ON DELETE CASCADE,
    parent_id INTEGER REFERENCES command_bar_controls(id) ON DELETE CASCADE,
    place INTEGER NOT NULL,
    anchor INTEGER NOT NULL,
    type INTEGER NOT NULL,
    control_id INTEGER NOT NULL,
    caption TEXT NOT NULL,
    tag TEXT NOT NULL,
    tooltip TEXT NOT NULL,
    on_action TEXT NOT NULL,
    parameter TEXT NOT NULL,
    face_id INTEGER NOT NULL,
    style INTEGER NOT NULL,
    begin_group INTEGER NOT NULL,
    visible INTEGER NOT NULL,
    enabled INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS command_bar_controls_by_parent ON command_bar_controls(bar_id, parent_id, place);
CREATE INDEX IF NOT EXISTS command_bar_controls_by_parent_row ON command_bar_controls(parent_id);
CREATE TABLE IF NOT EXISTS outlook_bar_groups (
    id INTEGER PRIMARY KEY,
    place INTEGER NOT NULL,
    name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS outlook_bar_shortcuts (
    id INTEGER PRIMARY KEY,
    group_id INTEGER NOT NULL REFERENCES outlook_bar_groups(id) ON DELETE CASCADE,
    place INTEGER NOT NULL,
    name TEXT NOT NULL,
    folder_entry_id TEXT NOT NULL,
    target TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS outlook_bar_shortcuts_by_group ON outlook_bar_shortcuts(group_id, place);
CREATE TABLE IF NOT EXISTS session_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS item_forms (
    item_id INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE,
    pages TEXT NOT NULL);
)sql";

// One row per property of an item. A table with row identifiers: one without them keeps at most
// a thousand bytes of a row on its page, so a body of 7 KB took three pages where two hold it.
// Filters find values through the keys of short texts; numbers are compared item by item, so
// they have no index that every save would write.
constexpr std::string_view ItemPropertyTable = R"sql(
CREATE TABLE item_props (
    item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,
    scope INTEGER NOT NULL,
    name_key TEXT NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    position INTEGER NOT NULL,
    text TEXT,
    num REAL,
    key TEXT);
CREATE UNIQUE INDEX item_props_by_item ON item_props(item_id, scope, name_key);
CREATE INDEX item_props_by_key ON item_props(scope, name_key, key) WHERE key IS NOT NULL;
)sql";

// The journal of changes without the engine's sequence table, which every save wrote a page of. A
// number is still never given twice: rows go only by pruning, which keeps the newest.
constexpr std::string_view JournalTable = R"sql(
CREATE TABLE changes (
    seq INTEGER PRIMARY KEY,
    origin TEXT NOT NULL,
    folder_id INTEGER NOT NULL,
    item_id INTEGER NOT NULL,
    kind INTEGER NOT NULL);
)sql";

// The session made its own tables when it first needed them.
void addSessionTables(Connection& db) { db.execute(SessionTables); }

// The property rows had no row identifiers, every text a key however long (KeyedTextBytes), and
// numbers an index no filter used.
void giveItemPropertiesRowIds(Connection& db) {
    db.execute("DROP INDEX item_props_by_key; DROP INDEX item_props_by_num; "
               "ALTER TABLE item_props RENAME TO item_props_without_rowids");
    db.execute(ItemPropertyTable);
    db.execute("INSERT INTO item_props SELECT item_id, scope, name_key, name, type, position, text, num, "
               "CASE WHEN length(CAST(key AS BLOB)) > " + std::to_string(KeyedTextBytes) + " THEN NULL ELSE key END "
               "FROM item_props_without_rowids ORDER BY item_id, scope, name_key; "
               "DROP TABLE item_props_without_rowids");
}

void journalWithoutSequence(Connection& db) {
    db.execute("ALTER TABLE changes RENAME TO changes_with_sequence");
    db.execute(JournalTable);
    db.execute("INSERT INTO changes SELECT seq, origin, folder_id, item_id, kind FROM changes_with_sequence; "
               "DROP TABLE changes_with_sequence");
}

// The step that brings a file of version N to N + 1 is upgrades[N - 1].
using Upgrade = void (*)(Connection&);
constexpr std::array<Upgrade, CurrentVersion - 1> upgrades{addSessionTables, giveItemPropertiesRowIds,
                                                           journalWithoutSequence};

// The version a new file is first made as; the steps after it make it current, as they do an
// older file, so that new and upgraded files have one shape (the engine's sequence table, which
// cannot be dropped, included).
constexpr int CreatedVersion = 3;

constexpr std::string_view VersionKey = "schema";

bool isNew(Connection& db) {
    Statement table = db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'store_info'");
    return !table.step();
}

int storedVersion(Connection& db, const std::filesystem::path& file) {
    Statement select = db.prepare("SELECT value FROM store_info WHERE key = ?");
    select.bind(1, VersionKey);
    const std::string text = select.step() ? select.text(0) : std::string();
    int version = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc() || end != text.data() + text.size() || version < 1) {
        runtime::raise(runtime::err::InvalidFileFormat,
                       "The message store " + file.string() + " has no version that can be read (\"" + text + "\").");
    }
    return version;
}

void recordVersion(Connection& db) {
    Statement put = db.prepare("INSERT OR REPLACE INTO store_info(key, value) VALUES (?, ?)");
    put.bind(1, VersionKey).bind(2, std::to_string(CurrentVersion)).run();
}

}  // namespace

SchemaOutcome prepareSchema(Connection& db, const std::filesystem::path& file) {
    if (isNew(db)) {
        db.execute(MessageTables);
        db.execute(ItemPropertyTable);
        db.execute(SessionTables);
        for (int step = CreatedVersion; step < CurrentVersion; ++step) upgrades[static_cast<std::size_t>(step - 1)](db);
        recordVersion(db);
        return SchemaOutcome::Created;
    }
    const int version = storedVersion(db, file);
    if (version > CurrentVersion) {
        runtime::raise(runtime::err::InvalidFileFormat,
                       "The message store " + file.string() + " was written by a newer version of the mail client "
                       "(store version " + std::to_string(version) + "; this one reads up to version " +
                       std::to_string(CurrentVersion) + ").");
    }
    if (version == CurrentVersion) return SchemaOutcome::Current;
    for (int step = version; step < CurrentVersion; ++step) upgrades[static_cast<std::size_t>(step - 1)](db);
    recordVersion(db);
    return SchemaOutcome::Current;
}

std::optional<std::string> filterKey(std::string_view text) {
    // Folding makes a character at most three times shorter (the Kelvin sign becomes k): a text
    // longer than that cannot fold short enough, and a body is not folded on every save.
    if (text.size() > 3 * KeyedTextBytes) return std::nullopt;
    std::string key = runtime::foldCase(text);
    if (key.size() > KeyedTextBytes) return std::nullopt;
    return key;
}

}  // namespace outlook::detail
