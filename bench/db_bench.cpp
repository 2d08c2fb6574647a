// The database under the system's commonest statements, at 1,000 and at 100,000 rows: adding a
// history row, finding a mail by entry identifier and by mail code, the mail tracking library's
// address match (five addresses, three e-mail fields each), and the name picker's prefix search.
// The cost of one lookup must not grow with the table: each benchmark also checks that the
// engine's plan searches through an index.
#include "db/password.h"
#include "db/sql_text.h"
#include "db/tables.h"
#include "platform/dao/dao.h"
#include "platform/runtime/datetime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

std::string email(long i) { return "person" + std::to_string(i) + "@example" + std::to_string(i % 97) + ".com"; }
std::string accountName(long i) {
    // Three-letter prefixes spread evenly: "aaa ..." to "zzz ...".
    std::string name;
    long n = i;
    // Each letter is a base-26 digit of i, least significant first. So i = 28 gives "cba", and the
    // prefixes repeat every 17,576 rows.
    for (int k = 0; k < 3; ++k) {
        name += static_cast<char>('a' + n % 26);
        n /= 26;
    }
    return name + " Trading " + std::to_string(i);
}

// One database per size, filled once per process, in a folder removed at exit.
class Databases {
public:
    // Closes each database before the folder is removed. A removal error is kept in ec and not
    // reported.
    ~Databases() {
        for (auto& [size, db] : databases_) db->Close();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    // Returns the cached database for a size, or creates and fills one. The folder is made on the
    // first call and shared by all sizes, e.g. db1000.mdb and db100000.mdb.
    dao::Database& of(long rows) {
        auto it = databases_.find(rows);
        if (it != databases_.end()) return *it->second;
        if (folder_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
            // Without the folder there is nowhere to put the databases, so the process stops.
            if (!mkdtemp(pattern.data())) std::abort();
            folder_ = pattern;
        }
        auto db = db::createDatabase(folder_ / ("db" + std::to_string(rows) + ".mdb"), db::defaultPassword());
        fill(*db, rows);
        return *databases_.emplace(rows, std::move(db)).first->second;
    }

private:
    static void fill(dao::Database& db, long rows) {
        // All inserts for a size run in one RunIndivisibly call. The "where 1 = 2" dynasets open
        // empty and serve only to add rows.
        db.RunIndivisibly([&] {
            auto contacts = db.CreateDynaset("Select * from QMContact where 1 = 2");
            auto accounts = db.CreateDynaset("Select * from QMAccount where 1 = 2");
            auto audit = db.CreateDynaset("Select * from QMAudit where 1 = 2");
            for (long i = 0; i < rows; ++i) {
                // Contact, account and history row i share id 10000 + i, and the history row's
                // MailID is i.
                const std::string id = std::to_string(10000 + i);
                contacts->AddNew();
                (*contacts)["ContactId"] = id;
                (*contacts)["Contact"] = "Person " + id;
                (*contacts)["FullName"] = "Person " + id;
                (*contacts)["IsSynchronised"] = "1";
                (*contacts)["E-mail"] = email(i);
                (*contacts)["E-mail2"] = "second." + email(i);
                (*contacts)["E-mail3"] = "third." + email(i);
                contacts->Update();
                accounts->AddNew();
                (*accounts)["AccountId"] = id;
                (*accounts)["Account"] = accountName(i);
                (*accounts)["IsSynchronised"] = "1";
                (*accounts)["E-mail"] = "info." + email(i);
                accounts->Update();
                audit->AddNew();
                (*audit)["EntryId"] = "ENTRY" + id;
                (*audit)["Type"] = "MAIL";
                (*audit)["CallOrType"] = i % 2 ? "I" : "O";
                (*audit)["ContactID"] = id;
                (*audit)["MailID"] = static_cast<double>(i);
                (*audit)["Summary"] = "Subject " + id;
                audit->Update();
            }
        });
    }

    std::filesystem::path folder_;
    std::map<long, dao::DatabasePtr> databases_;
};

Databases& databases() {
    // A function-local static gives one Databases per process. Its destructor runs at exit and
    // closes and deletes them.
    static Databases all;
    return all;
}

// Fails the benchmark when the statement's plan reads a whole table.
bool searchesThroughAnIndex(benchmark::State& state, dao::Database& db, const std::string& sql) {
    // Any plan line containing SCAN TABLE means a full table read. The first such line is reported
    // and the benchmark is skipped.
    for (const auto& line : db.QueryPlan(sql)) {
        if (line.find("SCAN TABLE") != std::string::npos) {
            state.SkipWithError(("the plan scans: " + line).c_str());
            return false;
        }
    }
    return true;
}

void AddHistoryRow(benchmark::State& state) {
    // Rows added here stay in the cached database, so that size's table grows with every
    // iteration.
    auto& db = databases().of(state.range(0));
    long n = 0;
    for (auto _ : state) {
        auto rs = db.CreateDynaset("Select * from QMAudit where 1 = 2");
        rs->AddNew();
        (*rs)["EntryId"] = "NEW" + std::to_string(n++);
        (*rs)["Type"] = "MAIL";
        (*rs)["CallOrType"] = "I";
        (*rs)["AccountID"] = "10001";
        (*rs)["Account"] = "Acme";
        (*rs)["Date"] = runtime::makeDateTime(2001, 12, 31);
        (*rs)["CreatedOn"] = runtime::makeDateTime(2001, 12, 31);
        (*rs)["CreatedTime"] = runtime::timeSerial(10, 30, 0);
        (*rs)["Summary"] = "Offer";
        (*rs)["MailID"] = 5000000.0 + static_cast<double>(n);
        rs->Update();
    }
}

void FindMailByEntryId(benchmark::State& state) {
    const long rows = state.range(0);
    auto& db = databases().of(rows);
    // The plan is checked with a placeholder id before timing. An unindexed plan ends the
    // benchmark before any iteration.
    if (!searchesThroughAnIndex(state, db, "Select EntryID from qmAUDIT where EntryID = 'X' and Type = 'MAIL'")) return;
    long i = 0;
    for (auto _ : state) {
        // Stepping by 7919 modulo rows visits ids out of order but always inside the filled range.
        // With 1000 rows, the second lookup is ENTRY10919.
        const std::string id = "ENTRY" + std::to_string(10000 + (i++ * 7919) % rows);
        auto rs = db.CreateSnapshot("Select EntryID from qmAUDIT where EntryID = " + db::sqlText(id) + " and Type = 'MAIL'");
        if (rs->Eof()) state.SkipWithError("not found");
    }
}

void FindMailByMailId(benchmark::State& state) {
    const long rows = state.range(0);
    auto& db = databases().of(rows);
    if (!searchesThroughAnIndex(state, db, "Select MailID from qmAudit where MailID = 1 and type = 'MAIL'")) return;
    long i = 0;
    for (auto _ : state) {
        // Uses the same stride as the entry-id lookup. Every code from 0 to rows-1 exists as a
        // filled MailID.
        const long code = (i++ * 7919) % rows;
        auto rs = db.CreateSnapshot("Select MailID from qmAudit where MailID = " + std::to_string(code) + " and type = 'MAIL'");
        if (rs->Eof()) state.SkipWithError("not found");
    }
}

// The contact phase of the address match: five addresses, three comparisons each.
std::string matchQuery(long rows, long i) {
    // Four addresses of known contacts and one that nobody has (as most mail carries): every
    // statement is new to the engine, as it is for a stream of mail.
    std::string condition;
    for (int k = 0; k < 5; ++k) {
        // Each k picks a different contact. With i = 0 and 1000 rows, these are contacts 0, 919,
        // 838 and 757.
        const long who = (i * 4 + k) * 7919 % rows;
        std::string a = k < 4 ? email(who) : "nobody" + std::to_string(i) + "@nowhere.net";
        // Addresses are upper-cased to match the UCASE(TRIM(...)) side of each comparison.
        for (auto& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        condition += " or UCASE(TRIM([E-Mail])) = '" + a + "' ";
        condition += " or Ucase(Trim([E-Mail2])) = '" + a + "' ";
        condition += " or Ucase(Trim([E-Mail3])) = '" + a + "' ";
    }
    // substr(3) drops the leading " or" of the first comparison, leaving fifteen comparisons
    // joined by or.
    return "Select Fullname,ContactID,Contact,[E-Mail],[E-Mail2],[E-Mail3],AccountID,Account  from qmContact where " +
           condition.substr(3);
}

void MatchFiveAddresses(benchmark::State& state) {
    const long rows = state.range(0);
    auto& db = databases().of(rows);
    // Only the first query's plan is checked, since later queries differ only in their addresses.
    if (!searchesThroughAnIndex(state, db, matchQuery(rows, 0))) return;

    long i = 0;
    for (auto _ : state) {
        auto rs = db.CreateSnapshot(matchQuery(rows, i++));
        // Four of the five addresses belong to filled contacts, so an empty result means the match
        // failed.
        if (rs->RecordCount() < 1) state.SkipWithError("no match");
    }
}

// The translation of the match query alone (part of every MatchFiveAddresses iteration).
void TranslateMatchQuery(benchmark::State& state) {
    const long rows = state.range(0);
    auto& db = databases().of(rows);
    long i = 0;
    // DoNotOptimize keeps the translated text from being discarded, so the translation is really
    // timed.
    for (auto _ : state) benchmark::DoNotOptimize(db.TranslatedSql(matchQuery(rows, i++)));
}

void AccountPrefixSearch(benchmark::State& state) {
    const long rows = state.range(0);
    auto& db = databases().of(rows);
    // The * in the LIKE pattern matches the rest of the account name after the "abc" prefix.
    if (!searchesThroughAnIndex(state, db,
                                "Select Account,AccountID from QMAccount where Account LIKE 'abc*' and Issynchronised = '1'"))
        return;
    long found = 0;
    for (auto _ : state) {
        auto rs = db.CreateSnapshot("Select Account,AccountID from QMAccount where Account LIKE 'abc*' and Issynchronised = '1'");
        found = rs->RecordCount();
    }
    // With 100,000 rows the "abc" prefix belongs to i = 1378 + 17576k, so six accounts are found.
    state.counters["rows found"] = static_cast<double>(found);
}

BENCHMARK(AddHistoryRow)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindMailByEntryId)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindMailByMailId)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// MatchFiveAddresses gets three seconds of warm-up before it is measured.
BENCHMARK(MatchFiveAddresses)->Arg(1000)->Arg(100000)->MinWarmUpTime(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(TranslateMatchQuery)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// The prefix search runs only at 100,000 rows.
BENCHMARK(AccountPrefixSearch)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
