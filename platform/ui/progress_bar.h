#pragma once
// One progress line on a terminal. A window's progress is a percentage
// ("Processing New mails [#######........] 42%"); long work counts what it has done, with the rate
// and the time left when the total is known ("Importing mail 4210/10000 [###....] 42% 1050/s 0:06 left").
// Nothing is drawn when the stream is no terminal. The line is redrawn at most ten times a second,
// and end() finishes it, so that what is printed next starts on a line of its own.

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The line of a count after `seconds` of work.
std::string progressLine(std::string_view title, std::size_t done, std::optional<std::size_t> total, double seconds);

class ProgressBar {
public:
    ProgressBar(std::ostream& stream, bool terminal);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void percent(std::string_view title, int percent);
    // A new title starts the clock the rate is measured by.
    void count(std::string_view title, std::size_t done, std::optional<std::size_t> total = std::nullopt);
    // Ends the line when one is drawn.
    void end();
    bool drawn() const { return drawn_; }

private:
    void draw(const std::string& line, bool finalState);

    std::ostream& stream_;
    bool terminal_;
    bool drawn_ = false;
    std::string drawnLine_;
    std::string title_;
    std::chrono::steady_clock::time_point started_{}, lastDrawn_{};
};

// The bar of this process, on standard error, drawn when that is a terminal.
ProgressBar& standardProgressBar();

// While it lives, whatever is written to std::cout or std::cerr first ends the standard bar's line.
class ProgressLineGuard {
public:
    ProgressLineGuard();
    ~ProgressLineGuard();
    ProgressLineGuard(const ProgressLineGuard&) = delete;
    ProgressLineGuard& operator=(const ProgressLineGuard&) = delete;

private:
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;
};

}  // namespace ui
