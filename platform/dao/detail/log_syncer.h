#pragma once
// Puts a file's write-ahead log on the disk on a thread of its own, each time it is asked, so
// that the wait for the disk overlaps the work that follows a commit.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace dao::detail {

class LogSyncer {
public:
    explicit LogSyncer(std::string logPath);
    // Serves what was asked before it goes.
    ~LogSyncer();
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    // After a commit: what the log holds now is to reach the disk.
    void request();
    // Until every request so far is served; false once one has failed, from then on: what it was
    // to sync may never reach the disk.
    bool wait();
    // Without waiting: whether one has failed.
    bool failed();

private:
    void run();
    bool sync();

    static constexpr std::chrono::milliseconds Nap{2};

    std::string path_;
    int log_ = -1;  // its own descriptor: syncing one syncs the file, and the engine's stays its own
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t requested_ = 0;
    std::uint64_t served_ = 0;
    bool failed_ = false;
    bool stopping_ = false;
    bool idle_ = false;  // asleep until woken, past its nap
    std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace dao::detail
