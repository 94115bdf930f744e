// The console output of a benchmark run, plus the time of each benchmark, so that a benchmark
// can print how it compares with the reference measured beside it. A benchmark registered with
// RepeatForRatios runs several times and its best (minimum) time is taken, which keeps a busy
// machine's interruptions out of the ratios; otherwise the mean of repetitions or the single run.
// TimeBesideReference times a pair in the same iterations instead.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

// Nine repetitions and a "min" statistic: BENCHMARK(BM_X)->Apply(RepeatForRatios).
inline void RepeatForRatios(benchmark::internal::Benchmark* b) {
    b->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    });
}

// Runs `ours` and then `reference` in every iteration and keeps each one's best time: the two
// see the same machine at the same moment, so a shared machine's load moves both alike. The
// iteration time is ours; the counters are both best times and their ratio, which the reporter
// prints with PrintPairRatio. Register with ->UseManualTime().
template <class Ours, class Reference>
void TimeBesideReference(benchmark::State& state, Ours&& ours, Reference&& reference) {
    using Clock = std::chrono::steady_clock;
    double bestOurs = std::numeric_limits<double>::infinity();
    double bestReference = bestOurs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        reference();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        bestOurs = std::min(bestOurs, a);
        bestReference = std::min(bestReference, std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(a);
    }
    state.counters["best_ns"] = bestOurs * 1e9;
    state.counters["reference_best_ns"] = bestReference * 1e9;
    state.counters["ratio"] = bestReference > 0 ? bestOurs / bestReference : 0;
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
            if (run.run_type == Run::RT_Iteration) {
                const auto ratio = run.counters.find("ratio");
                if (ratio != run.counters.end()) m_PairRatios[name] = ratio->second.value;
                const auto best = run.counters.find("best_ns");
                if (best != run.counters.end()) m_PairBest[name] = best->second.value;
            }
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
        Print(what, a->second / b->second, goal);
    }
    // The same for a benchmark timed with TimeBesideReference.
    void PrintPairRatio(const char* what, const std::string& pair, double goal = 0) const {
        const auto r = m_PairRatios.find(pair);
        if (r != m_PairRatios.end() && r->second > 0) Print(what, r->second, goal);
    }

    // Prints "what: best b ms" of a benchmark timed with TimeBesideReference, against a bound.
    void PrintPairBest(const char* what, const std::string& pair, double boundMs) const {
        const auto b = m_PairBest.find(pair);
        if (b == m_PairBest.end()) return;
        const double ms = b->second / 1e6;
        std::printf("%s: best %.3f ms (goal under %.2f ms: %s)\n", what, ms, boundMs, ms < boundMs ? "met" : "not met");
    }

private:
    static void Print(const char* what, double ratio, double goal) {
        if (goal > 0)
            std::printf("%s: ours / reference = %.3f (goal %.2f: %s)\n", what, ratio, goal,
                        ratio <= goal ? "met" : "not met");
        else
            std::printf("%s: ours / reference = %.3f\n", what, ratio);
    }

    std::map<std::string, double> m_Times;
    std::map<std::string, int> m_Rank;
    std::map<std::string, double> m_PairRatios;
    std::map<std::string, double> m_PairBest;
};
