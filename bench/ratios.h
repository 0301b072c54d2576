// Speed is reported as ratios of two benchmarks of the same run, never as
// absolute times: these machines are shared and their clocks vary. The
// reporter keeps the median CPU time of each benchmark's repetitions and
// prints the ratios asked for at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace sk::bench {

// The baseline of the tick and the rules: the two copies of the view's bytes
// that no tick can avoid (background into frame, frame onto the window).
inline void twoViewCopies(benchmark::State& state, size_t words) {
    std::vector<uint32_t> background(words, 0xff336699u);
    std::vector<uint32_t> frame(words);
    std::vector<uint32_t> window(words);
    for (auto _ : state) {
        std::memcpy(frame.data(), background.data(), words * sizeof(uint32_t));
        std::memcpy(window.data(), frame.data(), words * sizeof(uint32_t));
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}

struct Ratio {
    std::string label;
    std::string numerator;    // benchmark name with its arguments, e.g. "BM_Simulation/70/200"
    std::string denominator;
    double goal = 0;          // 0: no goal
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that logs and pipes stay plain text.
    explicit RatioReporter(std::vector<Ratio> ratios)
        : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular), ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            if (run.run_type == Run::RT_Iteration) {
                times_[name].push_back(run.GetAdjustedCPUTime());
            } else if (run.aggregate_name == "median") {
                medians_[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : ratios_) {
            const double top = median(ratio.numerator);
            const double bottom = median(ratio.denominator);
            if (top <= 0 || bottom <= 0) {
                std::printf("%s: not measured\n", ratio.label.c_str());
                continue;
            }
            const double value = top / bottom;
            if (ratio.goal > 0) {
                std::printf("%s: %.2f (goal <= %.2f: %s)\n", ratio.label.c_str(), value, ratio.goal,
                            value <= ratio.goal ? "met" : "missed");
            } else {
                std::printf("%s: %.2f\n", ratio.label.c_str(), value);
            }
        }
        std::fflush(stdout);
    }

private:
    double median(const std::string& name) {
        const auto found = medians_.find(name);
        if (found != medians_.end()) {
            return found->second;
        }
        std::vector<double>& times = times_[name];
        if (times.empty()) {
            return 0;
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::vector<Ratio> ratios_;
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

// Runs the benchmarks of the program with the ratios printed at the end.
// Without --benchmark_repetitions the medians come from nine, interleaved.
inline int runWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i) {
        repetitionsGiven = repetitionsGiven || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    }
    // Repetitions of the benchmarks take turns, so that a spell of load from
    // elsewhere on the machine falls on both sides of a ratio alike.
    static char repetitions[] = "--benchmark_repetitions=9";
    static char onlyAggregates[] = "--benchmark_report_aggregates_only=true";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(onlyAggregates);
        args.push_back(interleaved);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace sk::bench
