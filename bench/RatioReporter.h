// The console output of a benchmark run, plus the mean time of each benchmark, so that a
// benchmark can print how it compares with the reference measured beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The mean of repetitions when there are some, else the single run.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
                m_Times[name] = run.GetAdjustedRealTime();
                m_FromMean[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_FromMean[name]) {
                m_Times[name] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatio(const char* what, const std::string& ours, const std::string& reference) const {
        const auto a = m_Times.find(ours);
        const auto b = m_Times.find(reference);
        if (a == m_Times.end() || b == m_Times.end() || b->second <= 0) return;
        std::printf("%s: ours / reference = %.3f\n", what, a->second / b->second);
    }

private:
    std::map<std::string, double> m_Times;
    std::map<std::string, bool> m_FromMean;
};
