// Mail tracking with the add-in running, at 1,000 and at 100,000 accounts, contacts and history
// rows: the toolbar's Process Mails recording one received mail, and one mail sent to a contact
// and an unknown address. The cost of one mail must not grow with the database (a factor below
// two between the sizes). Memory must stay flat over 10,000 mails: the last benchmark records
// them in rounds of 1,000 (one Process Mails each) and reports how far the resident memory rose
// after the first round.
#include "addin/quill_connect.h"
#include "bench/mail_world.h"
#include "bench/history_rows.h"
#include "mailtrack/updt_mail.h"
#include "platform/dao/dao.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/datetime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using bench::contactAddress;
using bench::fillHistory;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The mail client running with the add-in over the filled database.
class World : public bench::MailWorld {
public:
    explicit World(long n) : MailWorld("mail", [n](dao::Database& database) { fillHistory(database, n); }) {
        user->wait();
    }
};

World& world(long n) {
    static const bool registered = [] {
        addin::registerAddInClass();
        mailtrack::registerUpdtMailClass();
        return true;
    }();
    (void)registered;
    return bench::worldOf<World>(n);
}

void commandPassOneMail(benchmark::State& state) {
    bench::timePassOfOneMail(state, world(state.range(0)), state.range(0));
}

void sendOneMail(benchmark::State& state) {
    bench::timeSendOfOneMail(state, world(state.range(0)), state.range(0));
}

void memoryOver10000Mails(benchmark::State& state) {
    constexpr long Rounds = 10, PerRound = 1'000;
    double afterFirst = 0, highest = 0;
    for (auto _ : state) {
        World& w = world(1'000);
        for (long round = 0; round < Rounds; ++round) {
            for (long k = 0; k < PerRound; ++k) w.receive(contactAddress(k), round * PerRound + k, false);
            w.user->click("Process Mails");
            w.readAll();
            const double now = residentMegabytes();
            if (round == 0) afterFirst = now;
            highest = std::max(highest, now);
        }
    }
    state.counters["rss_after_1000_MB"] = afterFirst;
    state.counters["rss_growth_MB"] = highest - afterFirst;
}

}  // namespace

BENCHMARK(commandPassOneMail)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(sendOneMail)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(memoryOver10000Mails)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
