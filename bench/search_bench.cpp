// The search window's search at 1,000 and at 100,000 accounts, through the search engine as the
// name picker drives it: a prefix of the name (the name's index keeps its cost flat, so 100,000
// accounts cost less than twice 1,000) and a text anywhere in the name (every name is read).
// Each size holds the same five accounts named "Zeta Search N" among the generated ones, so both
// sizes find the same rows. The ratio of the two prefix searches is printed at the end.
#include "bench/scratch_database.h"
#include "bench/size_ratio.h"
#include "dialogs/searchdlg/search_engine.h"
#include "dialogs/searchdlg/search_form.h"
#include "dialogs/searchdlg/search_query.h"
#include "platform/dao/dao.h"
#include "platform/ui/desktop.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A person who reads what the search window found and closes it.
class Reader : public ui::User {
public:
    int answer(const ui::MessageBox& box) override { return box.defaultAnswer(); }
    void actIn(ui::Form& window) override {
        found = static_cast<long>(static_cast<searchdlg::SearchFrm&>(window).shownRecords().size());
        window.close();
    }
    std::optional<std::string> chooseFile(const ui::FileRequest&) override { return std::nullopt; }
    void seeProgress(const ui::Progress&) override {}

    long found = 0;
};

std::string generatedName(long i) {
    std::string name;
    for (long n = i, k = 0; k < 3; ++k, n /= 26) name += static_cast<char>('a' + n % 26);
    return name + " Trading " + std::to_string(i);
}

// An installation whose database holds n accounts, and an engine with that database handed in.
class World : public bench::ScratchDatabase {
public:
    explicit World(long n) : ScratchDatabase("search") {
        database->RunIndivisibly([&] {
            auto accounts = database->CreateDynaset("Select * from QMAccount where 1 = 2");
            for (long i = 0; i < n; ++i) {
                accounts->AddNew();
                (*accounts)["AccountId"] = std::to_string(10000 + i);
                (*accounts)["Account"] = i < 5 ? "Zeta Search " + std::to_string(i) : generatedName(i);
                (*accounts)["IsSynchronised"] = "1";
                (*accounts)["BusinessAddress"] = "1 Main St\r\nSpringfield";
                accounts->Update();
            }
        });
        engine.setQMType(searchdlg::Account);
        engine.setQMSearchOper(searchdlg::QMLike);
        engine.setQMSearchField("Account");
        engine.setIsDbPassed(true);
        engine.setDaoDatabase(database);
    }
    searchdlg::SearchEngine engine;
};

Reader& reader() {
    static Reader person;
    static ui::ScopedDesktop desktop(person);
    return person;
}

World& world(long n) {
    static std::map<long, std::unique_ptr<World>> worlds;
    auto& made = worlds[n];
    if (!made) made = std::make_unique<World>(n);
    return *made;
}

void search(benchmark::State& state, const std::string& text, bool indexed) {
    Reader& person = reader();
    World& w = world(state.range(0));
    if (indexed) {
        const auto sql = *searchdlg::searchQuery(
            {.typeText = "Account", .field = "Account", .text = text, .accountRestriction = "", .sorted = false});
        for (const auto& line : w.database->QueryPlan(sql)) {
            if (line.find("SCAN") != std::string::npos) return state.SkipWithError(("the plan scans: " + line).c_str());
        }
    }
    w.engine.setQMSearch(text);
    for (auto _ : state) w.engine.Load();
    if (person.found != 5) state.SkipWithError(("found " + std::to_string(person.found) + " accounts, not 5").c_str());
    state.counters["accounts found"] = static_cast<double>(person.found);
}

void PrefixSearch(benchmark::State& state) { search(state, "zeta s", true); }
void ContainsSearch(benchmark::State& state) { search(state, "*TA SEARCH", false); }

BENCHMARK(PrefixSearch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ContainsSearch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    searchdlg::registerSearchEngineClass();
    return bench::runWithRatios(argc, argv,
                                {{"PrefixSearch", 1000, 100000, "accounts", "under 2 when the name's index is used"}});
}
