// The list grid's whole history of one account, as qm history lists it, with 1,000 history rows in
// the database (all of them the account's) and with 100,000 (the same 1,000 among rows of 99 other
// accounts). The account's index keeps the cost of the listing to its own rows, so the large
// database costs less than twice the small one; the ratio is printed at the end.
#include "bench/scratch_database.h"
#include "bench/size_ratio.h"
#include "controls/listctl/qm_list_spread.h"
#include "platform/dao/dao.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr long OwnRows = 1000;

class Nobody : public ui::User {
public:
    int answer(const ui::MessageBox& box) override { return box.defaultAnswer(); }
    void actIn(ui::Form& window) override { window.close(); }
    std::optional<std::string> chooseFile(const ui::FileRequest&) override { return std::nullopt; }
    void seeProgress(const ui::Progress&) override {}
};

const char* Types[] = {"MAIL", "ACTIVITY", "NOTE", "TASK"};

// An installation whose database holds `total` history rows, OwnRows of them the account 1000's.
class World : public bench::ScratchDatabase {
public:
    explicit World(long total) : ScratchDatabase("history") {
        database->RunIndivisibly([&] {
            auto rows = database->CreateDynaset("Select * from QMAudit where 1 = 2");
            for (long i = 0; i < total; ++i) {
                const bool own = i % (total / OwnRows) == 0;
                rows->AddNew();
                (*rows)["EntryId"] = "E" + std::to_string(i);
                (*rows)["Type"] = std::string(Types[i % 4]);
                (*rows)["CallOrType"] = std::string(i % 2 ? "I" : "O");
                (*rows)["AccountID"] = std::to_string(own ? 1000 : 1001 + i % 99);
                (*rows)["Contact"] = "Contact " + std::to_string(i % 50);
                (*rows)["Date"] = runtime::DateValue{37000.0 + static_cast<double>(i % 3000)};
                (*rows)["CreatedOn"] = runtime::DateValue{37000.0 + static_cast<double>(i % 3000)};
                (*rows)["Summary"] = "Summary of the history row " + std::to_string(i);
                (*rows)["MailID"] = static_cast<std::int64_t>(i);
                rows->Update();
            }
        });
        grid.QMType = listctl::Account;
        grid.QMAccountid = "1000";
        grid.QMOption = "ALL";
        grid.setDaoDatabase(database);
    }
    ~World() { host.unload(); }

    ui::Form host{"History"};
    listctl::QMListSpread& grid = host.add<listctl::QMListSpread>("QMListSpread1");
};

World& world(long total) {
    static Nobody person;
    static ui::ScopedDesktop desktop(person);
    static std::map<long, std::unique_ptr<World>> worlds;
    auto& made = worlds[total];
    if (!made) made = std::make_unique<World>(total);
    return *made;
}

void AccountHistory(benchmark::State& state) {
    World& w = world(state.range(0));
    for (auto _ : state) w.grid.List();
    if (w.grid.listedRows() != OwnRows) {
        state.SkipWithError(("listed " + std::to_string(w.grid.listedRows()) + " rows, not 1000").c_str());
    }
    state.counters["rows listed"] = static_cast<double>(w.grid.listedRows());
}

BENCHMARK(AccountHistory)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"AccountHistory", 1000, 100000, "history rows in the database",
                                  "under 2 when the account's index is used"}});
}
