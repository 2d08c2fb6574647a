/*
 * Formats progress lines and draws them in place on a terminal stream using a carriage return,
 * with padding to cover longer leftovers and throttled redraws. The process-wide bar writes
 * straight to the standard error descriptor. ProgressLineGuard can then route std::cout and
 * std::cerr through buffers that end the bar's line before any other output, so ordinary text
 * never lands in the middle of the bar.
 */
#include "platform/ui/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <unistd.h>

namespace ui {

namespace {

constexpr int BarWidth = 30;
constexpr auto RedrawEvery = std::chrono::milliseconds(100);

std::string bar(int percent) {
    // Integer division rounds down: 42% of 30 gives 12 "#" and 18 ".".
    const int filled = percent * BarWidth / 100;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') + std::string(static_cast<std::size_t>(BarWidth - filled), '.') +
           "] " + std::to_string(percent) + "%";
}

std::string duration(double seconds) {
    // Rounds to whole seconds: 3725.4 gives 1:02:05, and 65 gives 1:05.
    const long total = static_cast<long>(seconds + 0.5);
    const long hours = total / 3600, minutes = total / 60 % 60, rest = total % 60;
    char text[32];
    if (hours > 0) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", hours, minutes, rest);
    else std::snprintf(text, sizeof text, "%ld:%02ld", minutes, rest);
    return text;
}

// Standard error without the stream the command line watches (ProgressLineGuard).
class StandardErrorBuffer : public std::streambuf {
protected:
    int overflow(int c) override {
        // EOF carries no character; not_eof reports success.
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char byte = static_cast<char>(c);
        // Writes the descriptor directly rather than through std::cerr. Because the guard swaps
        // std::cerr's buffer, the bar's own writes in end() would otherwise call end() again.
        return ::write(STDERR_FILENO, &byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        std::streamsize written = 0;
        while (written < size) {
            const auto n = ::write(STDERR_FILENO, text + written, static_cast<std::size_t>(size - written));
            // Stops on an error or when nothing is written, and returns the short count so the
            // stream marks the failure.
            if (n <= 0) break;
            written += n;
        }
        return written;
    }
};

// Passes every write on, after ending the bar's line.
class EndsTheBarFirst : public std::streambuf {
public:
    EndsTheBarFirst(std::streambuf* target, ProgressBar& bar) : target_(target), bar_(bar) {}
    std::streambuf* target() const { return target_; }

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        // Ends the bar first so the character starts on a fresh line.
        bar_.end();
        return target_->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        bar_.end();
        return target_->sputn(text, size);
    }
    // Flushing the guarded stream flushes the original buffer.
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
    ProgressBar& bar_;
};

}  // namespace

std::string progressLine(std::string_view title, std::size_t done, std::optional<std::size_t> total, double seconds) {
    std::string line(title);
    line += " " + std::to_string(done);
    if (total) {
        line += "/" + std::to_string(*total);
        // A count beyond the total is capped at 100%, and a total of 0 counts as complete.
        const int percent = *total == 0 ? 100 : static_cast<int>(std::min<std::size_t>(done, *total) * 100 / *total);
        line += " " + bar(percent);
    }
    // Rate and time left appear only after the first second. For example, 4210 done in 4 s gives
    // 1053/s, and with a total of 10000 the time left is 5790 / 1052.5 ≈ 5.5 s, shown as 0:06
    // left.
    if (seconds >= 1 && done > 0) {
        const double rate = static_cast<double>(done) / seconds;
        line += "  " + std::to_string(static_cast<long>(rate + 0.5)) + "/s";
        if (total && *total > done) line += "  " + duration(static_cast<double>(*total - done) / rate) + " left";
    }
    return line;
}

ProgressBar::ProgressBar(std::ostream& stream, bool terminal) : stream_(stream), terminal_(terminal) {}

void ProgressBar::percent(std::string_view title, int percent) {
    draw(std::string(title) + " " + bar(percent), percent >= 100);
}

void ProgressBar::count(std::string_view title, std::size_t done, std::optional<std::size_t> total) {
    // Off a terminal, nothing is timed or drawn.
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // The same title keeps its start time, so the rate covers the whole run of counts.
    if (title != title_) {
        title_ = std::string(title);
        started_ = now;
    }
    const double seconds = std::chrono::duration<double>(now - started_).count();
    // Reaching the total is a final state, so the throttle never drops the finished line.
    draw(progressLine(title, done, total, seconds), total && done >= *total);
}

void ProgressBar::draw(const std::string& line, bool finalState) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // An identical line is skipped entirely.
    if (drawn_ && line == drawnLine_) return;
    // Non-final lines within 100 ms of the last draw are dropped; the first draw and final states
    // always go out.
    if (drawn_ && !finalState && now - lastDrawn_ < RedrawEvery) return;
    lastDrawn_ = now;
    // What was printed before the bar goes out before it.
    std::cout.flush();
    std::fflush(stdout);
    stream_ << '\r' << line;
    // Blanks cover the tail of a longer previous line, since "\r" only moves the cursor back.
    if (line.size() < drawnLine_.size()) stream_ << std::string(drawnLine_.size() - line.size(), ' ');
    stream_ << std::flush;
    drawnLine_ = line;
    drawn_ = true;
}

void ProgressBar::end() {
    // With no line drawn, end() writes nothing, so guarded output gets no extra blank lines.
    if (!drawn_) return;
    drawn_ = false;
    drawnLine_.clear();
    stream_ << '\n' << std::flush;
}

ProgressBar& standardProgressBar() {
    static StandardErrorBuffer buffer;
    static std::ostream stream(&buffer);
    // Draws only when standard error is a terminal.
    static ProgressBar bar(stream, ::isatty(STDERR_FILENO) == 1);
    return bar;
}

struct ProgressLineGuard::Buffers {
    EndsTheBarFirst out, err;
};

ProgressLineGuard::ProgressLineGuard()
    : buffers_(new Buffers{{std::cout.rdbuf(), standardProgressBar()}, {std::cerr.rdbuf(), standardProgressBar()}}) {
    std::cout.rdbuf(&buffers_->out);
    std::cerr.rdbuf(&buffers_->err);
}

ProgressLineGuard::~ProgressLineGuard() {
    // Ends the bar and flushes std::cout while its buffer still wraps the original, then restores
    // both buffers.
    standardProgressBar().end();
    std::cout.flush();
    std::cout.rdbuf(buffers_->out.target());
    std::cerr.rdbuf(buffers_->err.target());
}

}  // namespace ui
