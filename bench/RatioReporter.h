// The console output of a benchmark run, plus the time of each benchmark, so that a benchmark
// can print how it compares with the reference measured beside it. A benchmark registered with
// RepeatForRatios runs several times and its best (minimum) time is taken, which keeps a busy
// machine's interruptions out of the ratios; otherwise the mean of repetitions or the single run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Nine repetitions and a "min" statistic: BENCHMARK(BM_X)->Apply(RepeatForRatios).
inline void RepeatForRatios(benchmark::internal::Benchmark* b) {
    b->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    });
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The minimum of repetitions when there is one, else the mean, else the single run.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            int rank = 0;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") rank = 3;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") rank = 2;
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0) rank = 1;
            if (rank == 0 || rank < m_Rank[name]) continue;
            m_Rank[name] = rank;
            m_Times[name] = run.GetAdjustedRealTime();
        }
    }
    // Prints "what: ours / reference = r" (and the goal when one is given); nothing when either
    // did not run.
    void PrintRatio(const char* what, const std::string& ours, const std::string& reference,
                    double goal = 0) const {
        const auto a = m_Times.find(ours);
        const auto b = m_Times.find(reference);
        if (a == m_Times.end() || b == m_Times.end() || b->second <= 0) return;
        const double ratio = a->second / b->second;
        if (goal > 0)
            std::printf("%s: ours / reference = %.3f (goal %.2f: %s)\n", what, ratio, goal,
                        ratio <= goal ? "met" : "not met");
        else
            std::printf("%s: ours / reference = %.3f\n", what, ratio);
    }

private:
    std::map<std::string, double> m_Times;
    std::map<std::string, int> m_Rank;
};
