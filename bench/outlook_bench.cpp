// The message store under a generated mailbox: importing it through GMime (each mail one saved
// item, committed in batches), then listing a restricted view and finding one mail by subject.
// Memory must stay flat as the mailbox grows: the import reports how far the resident memory
// rose while it ran, which is the same for 1,000 and for 10,000 mails when nothing holds the
// whole store.
#include "bench/generated_mailbox.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/win/installation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads the second field of /proc/self/statm (resident pages) and scales it by the page size into
// MiB; for example, 25,600 pages of 4,096 bytes give 100 MB.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

using bench::Mailbox;

// Builds and imports one mailbox per size on first call and keeps it for the rest of the program,
// so the listing and finding benchmarks share it and pay for no import.
Mailbox& imported(long n) {
    static std::map<long, std::unique_ptr<Mailbox>> boxes;
    auto& box = boxes[n];
    if (!box) {
        box = std::make_unique<Mailbox>(n, true);
        outlook::importMail(box->mbox(), box->inbox());
    }
    return *box;
}

void importMailbox(benchmark::State& state) {
    const long n = state.range(0);
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto box = std::make_unique<Mailbox>(n, true);
        const auto items = box->inbox()->items();
        const double before = residentMegabytes();
        double highest = before;
        long seen = 0;
        // Samples resident memory every 500 added items, so the peak reached during the import is
        // caught even if memory falls before the import returns.
        auto sample = items->ItemAdd.connect([&](const outlook::ItemPtr&) {
            if (++seen % 500 == 0) highest = std::max(highest, residentMegabytes());
        });
        state.ResumeTiming();
        const auto report = outlook::importMail(box->mbox(), box->inbox());
        state.PauseTiming();
        // Growth is the highest sample or final reading, whichever is greater, less the reading
        // taken before the import began.
        growth = std::max(highest, residentMegabytes()) - before;
        if (static_cast<long>(report.imported) != n) state.SkipWithError("not every mail was imported");
        // Freed with the clock paused, so tearing the store down is not counted as import time.
        box.reset();
        state.ResumeTiming();
    }
    // With a rate that does not vary by iteration, n mails per iteration divided by the elapsed
    // time reads as mails per second.
    state.counters["mails/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rss_growth_MB"] = growth;
}

void listRestrictedView(benchmark::State& state) {
    Mailbox& box = imported(state.range(0));
    const auto items = box.inbox()->items();
    std::size_t listed = 0;
    for (auto _ : state) {
        // The restriction is built anew in each iteration, so filtering is timed along with
        // reading the subjects.
        const auto unread = items->restrict("[UnRead] = True and [SenderEmailAddress] <> 'sender7@example.com'");
        listed = unread->count();
        for (std::size_t i = 1; i <= listed; ++i) benchmark::DoNotOptimize(unread->item(i)->text("Subject"));
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["items/s"] =
        benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rss_MB"] = residentMegabytes();
}

void findOneBySubject(benchmark::State& state) {
    Mailbox& box = imported(state.range(0));
    const auto items = box.inbox()->items();
    long i = 0;
    for (auto _ : state) {
        // The subject number steps through the mailbox out of order; for n = 1,000, i = 0, 1, 2
        // give Mail 0, Mail 919 and Mail 838.
        const auto found = items->restrict("[Subject] = 'Mail " + std::to_string(i++ * 7919 % state.range(0)) + "'");
        if (found->count() != 1) state.SkipWithError("the mail was not found");
    }
}

}  // namespace

// One iteration only, since each iteration builds a new mailbox and imports every mail into it.
BENCHMARK(importMailbox)->Arg(1'000)->Arg(10'000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(listRestrictedView)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(findOneBySubject)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
