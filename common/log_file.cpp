#include "common/log_file.h"

#include "common/directories.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"
#include "platform/win/installation.h"

#include <fcntl.h>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace common {

namespace {

// The log files a process writes stay open while it writes them, a few at a time: a pass over
// many mails writes lines to the same two. Each line is one write at the end of the file, so the
// lines of several processes never mix; a file deleted meanwhile is opened anew.
class OpenLogs {
public:
    ~OpenLogs() {
        for (const auto& [key, descriptor] : open_) ::close(descriptor);
    }

    void append(std::string_view windowsPath, const std::string& text) {
        const std::lock_guard lock(mutex_);
        std::string key = win::installation().root().string() + '\n' + std::string(windowsPath);
        int descriptor = find(key);
        if (descriptor < 0) {
            descriptor = open(windowsPath);
            if (descriptor < 0) return;
            if (open_.size() == Kept) {
                ::close(open_.back().second);
                open_.pop_back();
            }
            open_.emplace_front(std::move(key), descriptor);
        }
        [[maybe_unused]] const auto written = ::write(descriptor, text.data(), text.size());
    }

private:
    static constexpr std::size_t Kept = 8;

    // The open file of the key, unless it has been deleted since it was opened.
    int find(const std::string& key) {
        for (auto at = open_.begin(); at != open_.end(); ++at) {
            if (at->first != key) continue;
            struct stat status {};
            if (::fstat(at->second, &status) == 0 && status.st_nlink > 0) return at->second;
            ::close(at->second);
            open_.erase(at);
            return -1;
        }
        return -1;
    }

    static int open(std::string_view windowsPath) {
        try {
            const std::filesystem::path file = hostPath(windowsPath);
            std::error_code ignored;
            if (!std::filesystem::is_directory(file.parent_path(), ignored)) return -1;
            return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        } catch (const runtime::RuntimeError&) {
            return -1;
        }
    }

    std::mutex mutex_;
    std::list<std::pair<std::string, int>> open_;  // the latest opened first
};

OpenLogs& openLogs() {
    static OpenLogs logs;
    return logs;
}

// The day and the time of a log line as texts. Formatting is most of the cost of a line, and a
// busy pass writes several a second, so the texts of the latest second are kept.
struct LogStamp {
    runtime::DateParts second{};
    runtime::Locale locale;
    std::string day;
    std::string time;
};

const LogStamp& stampOf(runtime::DateValue now) {
    thread_local LogStamp stamp{.second = {-1, 0, 0, 0, 0, 0}, .locale = {}, .day = {}, .time = {}};
    const runtime::DateParts second = runtime::dateParts(now);
    const runtime::Locale& locale = runtime::currentLocale();
    if (!(second == stamp.second) || !(locale == stamp.locale)) {
        stamp.day = runtime::format(now, "yymmdd");
        stamp.time = runtime::format(now, locale.longTime);
        stamp.second = second;
        stamp.locale = locale;
    }
    return stamp;
}

std::string logName(std::string_view drive, std::string_view letters, const LogStamp& stamp) {
    return std::string(drive) + "\\" + std::string(letters) + stamp.day + ".LOG";
}

}  // namespace

std::string datedLogName(std::string_view drive, std::string_view letters) {
    return logName(drive, letters, stampOf(win::now()));
}

void appendLine(std::string_view windowsPath, std::string_view line) {
    openLogs().append(windowsPath, std::string(line) + "\r\n");
}

void writeDatedLog(std::string_view drive, std::string_view letters, std::string_view message) {
    std::string name;
    std::string line;
    try {
        const LogStamp& stamp = stampOf(win::now());
        name = logName(drive, letters, stamp);
        line = std::string(message) + " : " + stamp.time;
    } catch (const runtime::RuntimeError&) {
        return;
    }
    appendLine(name, line);
}

}  // namespace common
