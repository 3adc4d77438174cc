#include "bench/ratio_reporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
            nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::PrintRatio(const std::string& measured, const std::string& floor, double goal) const
{
    const auto m = nanoseconds_.find(measured);
    const auto f = nanoseconds_.find(floor);
    if (m == nanoseconds_.end() || f == nanoseconds_.end() || f->second <= 0) {
        std::printf("%s: not measured\n", measured.c_str());
        return false;
    }
    const double ratio = m->second / f->second;
    const bool met = ratio <= goal;
    std::printf("ratio %-22s %10.1f ns / %-18s %10.1f ns = %5.2f (goal <= %.1f) %s\n", measured.c_str(), m->second,
                floor.c_str(), f->second, ratio, goal, met ? "met" : "MISSED");
    return met;
}
