// Mail tracking with the add-in running, at 1,000 and at 100,000 accounts, contacts and history
// rows: the toolbar's Process Mails recording one received mail, and one mail sent to a contact
// and an unknown address. The cost of one mail must not grow with the database (a factor below
// two between the sizes). Memory must stay flat over 10,000 mails: the last benchmark records
// them in rounds of 1,000 (one Process Mails each) and reports how far the resident memory rose
// after the first round.
#include "addin/quill_connect.h"
#include "bench/client_world.h"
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
class World : public bench::ClientWorld {
public:
    explicit World(long n) : ClientWorld("mail", [n](dao::Database& database) { fillHistory(database, n); }) {
        user->wait();
    }

    outlook::FolderPtr inbox() const { return user->store()->getDefaultFolder(outlook::DefaultFolder::Inbox); }

    // A received mail from the address, unread in the Inbox. Delivered, it raises NewMail and the
    // arrival pass marks it; stored, it waits unmarked, as a batch that came while the client was
    // closed.
    void receive(const std::string& address, long i, bool deliver = true) {
        auto mail = inbox()->items()->add(outlook::ItemType::Mail);
        mail->setStored("SenderName", "Person " + std::to_string(i));
        mail->setStored("SenderEmailAddress", address);
        mail->setStored("SenderEmailType", "SMTP");
        mail->setStored("Sent", true);
        mail->setStored("UnRead", true);
        mail->setStored("ReceivedTime", runtime::makeDateTime(2001, 12, 24, 10, 0));
        mail->set("Subject", "Question " + std::to_string(i));
        mail->save();
        if (deliver) user->deliver(mail);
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

// Marks the recorded mail read, so every pass meets exactly one new mail.
void readAll(World& w) {
    const auto unread = w.inbox()->items()->restrict("[UnRead] = True");
    for (std::size_t i = unread->count(); i >= 1; --i) {
        auto mail = unread->item(i);
        mail->set("UnRead", false);
        mail->save();
    }
}

void commandPassOneMail(benchmark::State& state) {
    const long n = state.range(0);
    World& w = world(n);
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.receive(contactAddress(i * 7919 % n), i);
        ++i;
        w.user->wait();
        state.ResumeTiming();
        w.user->click("Process Mails");
        state.PauseTiming();
        readAll(w);
        state.ResumeTiming();
    }
}

void sendOneMail(benchmark::State& state) {
    const long n = state.range(0);
    World& w = world(n);
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto mail = w.user->store()->createItem(outlook::ItemType::Mail);
        mail->recipients()->add(contactAddress(i * 7919 % n), outlook::RecipientType::To);
        mail->recipients()->add("stranger" + std::to_string(i) + "@nowhere.org", outlook::RecipientType::CC);
        mail->set("Subject", "Offer " + std::to_string(i++));
        state.ResumeTiming();
        if (!w.user->send(mail)) state.SkipWithError("the mail was not sent");
    }
}

void memoryOver10000Mails(benchmark::State& state) {
    constexpr long Rounds = 10, PerRound = 1'000;
    double afterFirst = 0, highest = 0;
    for (auto _ : state) {
        World& w = world(1'000);
        for (long round = 0; round < Rounds; ++round) {
            for (long k = 0; k < PerRound; ++k) w.receive(contactAddress(k), round * PerRound + k, false);
            w.user->click("Process Mails");
            readAll(w);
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
