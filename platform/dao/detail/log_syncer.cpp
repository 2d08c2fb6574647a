#include "platform/dao/detail/log_syncer.h"

#include <fcntl.h>
#include <unistd.h>

namespace dao::detail {

LogSyncer::LogSyncer(std::string logPath) : path_(std::move(logPath)), thread_([this] { run(); }) {}

LogSyncer::~LogSyncer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (log_ >= 0) ::close(log_);
}

void LogSyncer::request() {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        ++requested_;
        wake = idle_;
    }
    if (wake) changed_.notify_all();
}

bool LogSyncer::wait() {
    std::unique_lock lock(mutex_);
    const std::uint64_t wanted = requested_;
    changed_.wait(lock, [&] { return served_ >= wanted; });
    return !failed_;
}

bool LogSyncer::failed() {
    std::lock_guard lock(mutex_);
    return failed_;
}

void LogSyncer::run() {
    std::unique_lock lock(mutex_);
    const auto due = [this] { return requested_ > served_ || stopping_; };
    for (;;) {
        // While commits come one after another, a short nap finds the next one without the
        // committing thread paying to wake this one; only after the nap does it need waking.
        if (!changed_.wait_for(lock, Nap, due)) {
            idle_ = true;
            changed_.wait(lock, due);
            idle_ = false;
        }
        if (requested_ == served_) return;  // stopping, nothing left
        const std::uint64_t serving = requested_;
        lock.unlock();
        const bool synced = sync();
        lock.lock();
        served_ = serving;
        if (!synced) failed_ = true;
        changed_.notify_all();
    }
}

bool LogSyncer::sync() {
    // Opened on first use: the log exists once a commit has written to it.
    if (log_ < 0) log_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    return log_ >= 0 && ::fdatasync(log_) == 0;
}

}  // namespace dao::detail
