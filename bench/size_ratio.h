#pragma once
// A benchmark's console report followed by the ratio of each named benchmark at a large size to
// the same at a small one: the figure the benchmarks of "cost must not grow with the data" print.

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct SizeRatio {
    std::string name;   // "SaveAccount"
    long small, large;  // its arguments
    std::string what;   // "accounts and contacts"
    std::string goal;   // "under 2 when every lookup has its index"
};

// The ratio of one benchmark run to another ("serverPass/1000" to "filePass/1000").
struct RunRatio {
    std::string numerator, denominator;
    std::string what;
};

class SizeRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit SizeRatioReporter(std::vector<SizeRatio> ratios, std::vector<RunRatio> runs = {})
        : ratios_(std::move(ratios)), runs_(std::move(runs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& ratio : ratios_) {
            const auto small = times_.find(ratio.name + "/" + std::to_string(ratio.small));
            const auto large = times_.find(ratio.name + "/" + std::to_string(ratio.large));
            if (small == times_.end() || large == times_.end()) continue;
            std::cout << ratio.name << " " << ratio.large << " / " << ratio.small << " " << ratio.what << ": "
                      << large->second / small->second << " (" << ratio.goal << ")\n";
        }
        for (const auto& ratio : runs_) {
            const auto numerator = times_.find(ratio.numerator);
            const auto denominator = times_.find(ratio.denominator);
            if (numerator == times_.end() || denominator == times_.end()) continue;
            std::cout << ratio.numerator << " / " << ratio.denominator << " " << ratio.what << ": "
                      << numerator->second / denominator->second << "\n";
        }
    }

private:
    std::vector<SizeRatio> ratios_;
    std::vector<RunRatio> runs_;
    std::map<std::string, double> times_;
};

// Runs the benchmarks the command line names, then prints the ratios.
inline int runWithRatios(int argc, char** argv, std::vector<SizeRatio> ratios, std::vector<RunRatio> runs = {}) {
    benchmark::Initialize(&argc, argv);
    SizeRatioReporter reporter(std::move(ratios), std::move(runs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
