#pragma once
// The database engine seam: the Data Access Objects the system was written against (DAO 3.x over
// the Jet engine), rebuilt on SQLCipher.
//
//   auto db = dao::OpenDatabase(path, false, false, ";pwd =" + password);
//   auto rs = db->CreateDynaset("Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'");
//   if (!rs->Eof()) { rs->Edit(); (*rs)["Code"] = "1001"; rs->Update(); }
//
// SQL texts are the desktop dialect (see detail/sql_translator.h); text compares without regard to
// case and trailing blanks; fields are typed by their columns (text, number, date, Boolean).
// Failures are runtime::RuntimeError with the desktop engine's numbers (runtime/jet_errors.h).
// Every Update and Execute is durable when it returns (WAL journal, full synchronisation), and
// several processes share one file: a writer waits for another (busy timeout) instead of failing.

#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao {

namespace detail {
class Connection;
struct RecordsetState;
}  // namespace detail

// The field types of DAO, as Field::Type() gives them.
enum FieldType {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12
};
// The edit modes of DAO, as Recordset::EditMode() gives them.
enum EditModeType { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

class Recordset;
class Database;
using RecordsetPtr = std::shared_ptr<Recordset>;
using DatabasePtr = std::shared_ptr<Database>;

// How long a writer waits for another process's write before failing with 3218.
inline constexpr int BusyTimeoutMilliseconds = 60000;

// A database on a PostgreSQL server instead of a file, for a team that outgrew a shared file. Its
// connect text names it (serverConnect); OpenDatabase and CreateDatabase then take the name only
// as the database's Name. The same dialect, meaning, types and error numbers as a file; a lost
// server raises 3043.
struct ServerAddress {
    std::string host;      // a name, an address, or the folder of a Unix socket
    std::string port;      // empty for the default
    std::string database;  // the database's name on the server
    std::string options;   // further libpq connection settings ("user=sales sslmode=require"), or empty
};
// The connect text of a server's database; an empty password leaves it to libpq (~/.pgpass).
std::string serverConnect(const ServerAddress& address, std::string_view password = {});
// The address a connect text names, none when it names no server.
std::optional<ServerAddress> serverAddressOf(std::string_view connect);
// "HOST[:PORT]/DBNAME" as a person writes it; none when it is not so written.
std::optional<ServerAddress> parseServerAddress(std::string_view text);
// The address as a person reads it: "HOST:PORT/DBNAME".
std::string describe(const ServerAddress& address);

// Opens an existing database file; opening never makes or changes one. The connect text ";pwd ="
// followed by the password keys an encrypted file; without a password the file is opened as a
// plain one. A missing file raises 3024; a wrong password or a file that is no database (an empty
// one too) raises 3031 (password given) or 3343 with the engine's own message as the description.
// A file this process cannot write is opened read-only (Updatable is false) and nothing is made
// beside it.
DatabasePtr OpenDatabase(const std::filesystem::path& name, bool exclusive = false, bool readOnly = false,
                         std::string_view connect = {});

// Whether this process may write a database file. The system's answer (access(2)) unless another
// decision is put in: root may write every file, so tests put in theirs. An empty one puts the
// system's back.
using WriteAccess = std::function<bool(const std::filesystem::path&)>;
void setWriteAccess(WriteAccess decision);

// Puts in a decision for the life of a scope, then puts the previous one back.
class ScopedWriteAccess {
public:
    explicit ScopedWriteAccess(WriteAccess decision);
    ~ScopedWriteAccess();
    ScopedWriteAccess(const ScopedWriteAccess&) = delete;
    ScopedWriteAccess& operator=(const ScopedWriteAccess&) = delete;

private:
    WriteAccess previous_;
};

// Asks the statements running in this process to stop; safe to call from a signal handler or
// another thread. The statement that notices fails with 3059 and what it changed is undone (a
// statement in a transaction undoes the transaction); the request stands until one notices it.
void Interrupt() noexcept;

// Makes a new database file, encrypted with the connect text's password, with no tables.
// An existing file raises 3204; so does a server's database that holds tables already.
DatabasePtr CreateDatabase(const std::filesystem::path& name, std::string_view connect);

// One field of the current record of a record set.
class Field {
public:
    const std::string& Name() const;
    int Type() const;   // FieldType
    int Size() const;   // characters of a text field, else the size of the type
    // Null when the field holds nothing. No current record raises 3021, a deleted one 3167.
    runtime::Variant Value() const;
    // Only between AddNew or Edit and Update (else 3020); converted to the field's type (3421 when
    // it cannot be, 3163 when text is longer than the field); Empty is Null.
    void SetValue(const runtime::Variant& value);
    Field& operator=(const runtime::Variant& value) {
        SetValue(value);
        return *this;
    }

private:
    friend class Fields;
    friend class Recordset;
    Field(Recordset* owner, std::size_t index) : owner_(owner), index_(index) {}
    Recordset* owner_;
    std::size_t index_;
};

// The fields of a record set, in the order of its select list.
class Fields {
public:
    int Count() const { return static_cast<int>(fields_.size()); }
    // By name without regard to case (a field "T.Name" of a join also answers to "Name" when no
    // field is called so); an unknown name raises 3265.
    Field& Item(std::string_view name);
    // By position from 0; out of range raises 3265.
    Field& Item(int index);
    Field& operator[](std::string_view name) { return Item(name); }
    Field& operator[](const char* name) { return Item(std::string_view(name)); }
    Field& operator[](int index) { return Item(index); }
    std::vector<Field>::iterator begin() { return fields_.begin(); }
    std::vector<Field>::iterator end() { return fields_.end(); }

private:
    friend class Recordset;
    Recordset* owner_ = nullptr;
    std::vector<Field> fields_;
};

class Recordset : public runtime::Object {
public:
    ~Recordset() override;
    std::string typeName() const override { return "Recordset"; }

    // A new record set stands on its first record; an empty one is at EOF and BOF at once.
    bool Eof() const;
    bool Bof() const;
    // The records of the set (all of them, not only those visited), less those deleted.
    long RecordCount() const;

    // Moving where there is no record to move to raises 3021; a pending AddNew or Edit is dropped.
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    // Criteria are a condition of the dialect over the set's fields (a set on one table also knows
    // the table's other fields). A syntax error raises 3077, an unknown name 3070.
    void FindFirst(std::string_view criteria);
    void FindNext(std::string_view criteria);
    bool NoMatch() const;

    // Only on an updatable set (a dynaset on one table, else 3027). After AddNew and Update the
    // record that was current stays current; the new one is added at the end of the set.
    void AddNew();
    void Edit();           // 3021 without a current record
    void Update();         // 3020 without AddNew or Edit
    void CancelUpdate();   // 3020 without AddNew or Edit
    void Delete();         // the current record; it stays current but reads raise 3167
    void Close();          // afterwards every call raises 3420
    int EditMode() const;  // EditModeType
    bool Updatable() const;

    // Positions to come back to; LastModified is the record last added or changed.
    long Bookmark() const;
    void SetBookmark(long bookmark);
    long LastModified() const;

    dao::Fields& Fields();
    Field& operator[](std::string_view name) { return Fields().Item(name); }
    Field& operator[](const char* name) { return Fields().Item(std::string_view(name)); }

private:
    friend class Database;
    friend class Field;
    friend class Fields;
    explicit Recordset(std::unique_ptr<detail::RecordsetState> state);
    detail::RecordsetState& state() const;
    runtime::Variant fieldValue(std::size_t index) const;
    void setFieldValue(std::size_t index, const runtime::Variant& value);
    void find(std::string_view criteria, long from);

    std::unique_ptr<detail::RecordsetState> state_;
    dao::Fields fields_;
};

// A field of a table definition.
struct FieldDef {
    std::string name;
    int type = 0;  // FieldType: a table knows the narrower numbers its definition named
    int size = 0;  // characters of a text field, else the bytes of the type (0 for memo)
};

class TableDef {
public:
    const std::string& Name() const { return name_; }
    const std::vector<FieldDef>& Fields() const { return fields_; }

private:
    friend class TableDefs;
    std::string name_;
    std::vector<FieldDef> fields_;
};

// The tables of the database (not the engine's own), as of the last Refresh.
class TableDefs {
public:
    int Count() const { return static_cast<int>(tables_.size()); }
    const TableDef& Item(int index) const;             // from 0; 3265 out of range
    const TableDef& Item(std::string_view name) const;  // any case; 3265 when unknown
    // Reads the tables anew (after another process or statement changed them).
    void Refresh();

private:
    friend class Database;
    std::shared_ptr<detail::Connection> connection_;
    std::shared_ptr<const bool> open_;
    std::vector<TableDef> tables_;
};

class Database : public runtime::Object {
public:
    ~Database() override;
    std::string typeName() const override { return "Database"; }

    // The file as it was opened.
    const std::string& Name() const { return name_; }
    // False when the file was opened read-only, as asked or because it cannot be written.
    bool Updatable() const;

    // An updatable record set (a select on one table) or, for other selects, a read-only one.
    RecordsetPtr CreateDynaset(std::string_view sql);
    // A read-only record set.
    RecordsetPtr CreateSnapshot(std::string_view sql);
    // An action statement (update, delete, insert; create and drop of tables and indexes);
    // a select raises 3065.
    void Execute(std::string_view sql);
    // The rows the last Execute changed.
    long RecordsAffected() const { return recordsAffected_; }

    dao::TableDefs& TableDefs();

    // Runs the step as one indivisible step against every other process: its reads and writes
    // are one transaction, begun by taking the write lock (waiting for other writers). An error
    // inside undoes every write of the step and goes on to the caller. A nested step is part of
    // the outer one; when it fails, only its own writes are undone. The databases of a process on
    // one file share their steps, as the databases of one workspace do.
    void RunIndivisibly(const std::function<void()>& step);
    // Whether a step of RunIndivisibly runs on this file in this process. Not part of DAO.
    bool InIndivisibleStep() const;

    // How the engine would run a statement of the dialect: one line per step of its plan
    // ("SEARCH TABLE QMAUDIT USING INDEX ..."). For tests and benchmarks; not part of DAO.
    std::vector<std::string> QueryPlan(std::string_view sql);
    // The SQLite statement a statement of the dialect becomes. For tests; not part of DAO.
    std::string TranslatedSql(std::string_view sql);

    // Closes the file; record sets still open on it become invalid (3420).
    void Close();
    bool IsOpen() const;

private:
    friend DatabasePtr OpenDatabase(const std::filesystem::path&, bool, bool, std::string_view);
    friend DatabasePtr CreateDatabase(const std::filesystem::path&, std::string_view);
    friend class BackgroundSyncs;
    Database(std::shared_ptr<detail::Connection> connection, std::string name);
    RecordsetPtr open(std::string_view sql, bool readOnly);
    detail::Connection& connection() const;

    // Shared with the other databases of this process on the same file (not when exclusive).
    std::shared_ptr<detail::Connection> connection_;
    // Whether this database is open, as its record sets see it: closing it leaves the others open.
    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
    std::string name_;
    long recordsAffected_ = 0;
    dao::TableDefs tableDefs_;
};

// While one lives, the commits of the database's file in this process return once written and
// reach the disk in the background, several with one wait for the disk, so that the wait overlaps
// the work that follows. A killed process loses none of them; a machine that loses its power may
// lose the last few, so work whose own writes must not outlive them calls awaitDisk before it puts
// those on the disk. The end waits for them too. Not part of DAO.
class BackgroundSyncs {
public:
    explicit BackgroundSyncs(const Database& database);
    // Waits for the commits, without raising.
    ~BackgroundSyncs();
    BackgroundSyncs(const BackgroundSyncs&) = delete;
    BackgroundSyncs& operator=(const BackgroundSyncs&) = delete;

    // Until every commit so far is on the disk; raises 3043 when one did not get there.
    void awaitDisk();
    // Waits for the commits, and each commit waits for the disk again; raises 3043 when one did
    // not get there.
    void finish();

private:
    std::shared_ptr<detail::Connection> connection_;
};

// The password of a connect text (";pwd =secret" gives "secret"), empty when it has none.
std::string passwordOf(std::string_view connect);

}  // namespace dao
