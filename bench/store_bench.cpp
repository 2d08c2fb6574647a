// The store at the cost of the work: importing a generated mbox into a fresh store, and the
// walk the mail pass makes over a filtered Inbox of unread mails (position by position, Count
// read again after each item, a user property set and the item saved). Each reports the time
// and the bytes written to disk per mail (/proc/self/io), which must not grow with the mailbox.
#include "bench/generated_mailbox.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/user_properties.h"
#include "platform/win/installation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double writtenBytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value) {
        if (key == "write_bytes:") return value;
    }
    return 0;
}

using bench::Mailbox;

void report(benchmark::State& state, long mails, double seconds, double bytes) {
    state.counters["ms/mail"] = 1000.0 * seconds / static_cast<double>(mails);
    state.counters["KB/mail"] = bytes / 1024.0 / static_cast<double>(mails);
}

void importMbox(benchmark::State& state) {
    const long n = state.range(0);
    double seconds = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto box = std::make_unique<Mailbox>(n, false);
        const double before = writtenBytes();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const auto result = outlook::importMail(box->mbox(), box->inbox());
        state.PauseTiming();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytes = writtenBytes() - before;
        if (static_cast<long>(result.imported) != n) state.SkipWithError("not every mail was imported");
        box.reset();
        state.ResumeTiming();
    }
    report(state, n, seconds, bytes);
}

// What the pass does with each waiting mail: the mark for later stays unset, the mails stay
// unread, so the filtered collection never shrinks.
void walkFilteredInbox(benchmark::State& state) {
    const long n = state.range(0);
    double seconds = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto box = std::make_unique<Mailbox>(n, false);
        outlook::importMail(box->mbox(), box->inbox());
        box->inbox()->addField("ORVAKProcLater", outlook::UserPropertyType::Text);
        const double before = writtenBytes();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const auto items = box->inbox()->items()->restrict("[UnRead] = True or [ORVAKProcLater] = '1'");
        long walked = 0;
        for (std::size_t position = 1, count = items->count(); position <= count; ++position) {
            const auto mail = items->item(position);
            mail->userProperties()->add("ORVAKMailSeen", outlook::UserPropertyType::Text, false)->setValue("1");
            mail->save();
            count = items->count();
            ++walked;
        }
        state.PauseTiming();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytes = writtenBytes() - before;
        if (walked != n) state.SkipWithError("the walk missed mails");
        box.reset();
        state.ResumeTiming();
    }
    report(state, n, seconds, bytes);
}

}  // namespace

BENCHMARK(importMbox)->Arg(1'000)->Arg(10'000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(walkFilteredInbox)->Arg(1'000)->Arg(10'000)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
