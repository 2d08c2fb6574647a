// The mail path on a PostgreSQL server against the same on a file, same mail, same machine: the
// toolbar's Process Mails recording one received mail, and one mail sent to a contact and an
// unknown address, at 1,000 and 100,000 accounts, contacts and history rows each. It prints the
// ratio of the server to the file at each size, and of the large size to the small on each engine
// (the cost of one mail must not grow with the database on either). The server is a private one
// this program starts (scripts/test_server, durable as the file) and stops.
#include "addin/quill_connect.h"
#include "bench/mail_world.h"
#include "bench/history_rows.h"
#include "bench/size_ratio.h"
#include "mailtrack/updt_mail.h"
#include "platform/dao/dao.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/datetime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using bench::fillHistory;

// The private server, for the life of the program.
class Server {
public:
    Server() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-server-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        // Commits reach the disk there as they do on the file.
        run(std::string(QM_TEST_SERVER_SCRIPT) + " start " + folder_ + " --durable");
    }
    ~Server() { std::system((std::string(QM_TEST_SERVER_SCRIPT) + " stop " + folder_).c_str()); }

    // A new, empty database on it.
    dao::ServerAddress database(long n) {
        const std::string name = "bench_" + std::to_string(n) + "_" + std::to_string(next_++);
        run("createdb -h " + folder_ + " -U quillmark " + name);
        return {.host = folder_, .port = "", .database = name, .options = "user=quillmark"};
    }

private:
    static void run(const std::string& command) {
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    }
    std::string folder_;
    int next_ = 0;
};

Server& server() {
    static Server running;
    return running;
}

enum Engine { File = 0, OnServer = 1 };

class World : public bench::MailWorld {
public:
    World(Engine engine, long n)
        : MailWorld(engine == File ? "file" : "server", [n](dao::Database& database) { fillHistory(database, n); }, {},
                      engine == File ? std::nullopt : std::optional(server().database(n))) {
        user->wait();
    }
};

std::map<std::pair<int, long>, std::unique_ptr<World>>& worlds() {
    static std::map<std::pair<int, long>, std::unique_ptr<World>> made;
    return made;
}

// One client at a time: the world of another engine or size goes first.
World& world(Engine engine, long n) {
    static const bool registered = [] {
        addin::registerAddInClass();
        mailtrack::registerUpdtMailClass();
        return true;
    }();
    (void)registered;
    const auto key = std::pair{static_cast<int>(engine), n};
    if (!worlds().contains(key)) {
        worlds().clear();
        worlds().emplace(key, std::make_unique<World>(engine, n));
    }
    return *worlds().at(key);
}

void passOneMail(benchmark::State& state, Engine engine) {
    bench::timePassOfOneMail(state, world(engine, state.range(0)), state.range(0));
}

void sendOneMail(benchmark::State& state, Engine engine) {
    bench::timeSendOfOneMail(state, world(engine, state.range(0)), state.range(0));
}

void filePass(benchmark::State& state) { passOneMail(state, File); }
void serverPass(benchmark::State& state) { passOneMail(state, OnServer); }
void fileSend(benchmark::State& state) { sendOneMail(state, File); }
void serverSend(benchmark::State& state) { sendOneMail(state, OnServer); }

}  // namespace

// Each engine's sizes one after the other, so that each world is made once.
BENCHMARK(filePass)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(fileSend)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(serverPass)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(serverSend)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(filePass)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(fileSend)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(serverPass)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(serverSend)->Arg(100'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const std::string rows = "accounts, contacts and history rows";
    const int status = bench::runWithRatios(
        argc, argv,
        {{"filePass", 1'000, 100'000, rows, "under 2 when every lookup has its index"},
         {"serverPass", 1'000, 100'000, rows, "under 2 when every lookup has its index"},
         {"fileSend", 1'000, 100'000, rows, "under 2 when every lookup has its index"},
         {"serverSend", 1'000, 100'000, rows, "under 2 when every lookup has its index"}},
        {{"serverPass/1000", "filePass/1000", "the server to the file, one received mail"},
         {"serverPass/100000", "filePass/100000", "the server to the file, one received mail"},
         {"serverSend/1000", "fileSend/1000", "the server to the file, one sent mail"},
         {"serverSend/100000", "fileSend/100000", "the server to the file, one sent mail"}});
    // The clients end before the process's clock and desktop do.
    worlds().clear();
    return status;
}
