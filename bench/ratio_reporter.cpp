/*
 * Keeps the CPU time of each benchmark run while the console report is printed, then answers ratio
 * queries from that map. ReportRuns has to see the runs before PrintRatio or PrintRatioBeyond is
 * called, because a name missing from the map prints as not measured.
 */
#include "bench/ratio_reporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Aggregates and runs without iterations are left out. A name reported again overwrites
        // its time, so the last run stands.
        if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
            nanoseconds_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::PrintRatio(const std::string& measured, const std::string& floor, std::optional<double> goal) const
{
    const auto m = nanoseconds_.find(measured);
    const auto f = nanoseconds_.find(floor);
    if (m == nanoseconds_.end() || f == nanoseconds_.end() || f->second <= 0) {
        std::printf("%s: not measured\n", measured.c_str());
        return false;
    }
    const double ratio = m->second / f->second;
    std::printf("ratio %-22s %10.1f ns / %-19s %10.1f ns = %5.2f", measured.c_str(), m->second, floor.c_str(),
                f->second, ratio);
    if (!goal) {
        std::printf(" (for information)\n");
        return true;
    }
    // A ratio equal to the goal meets it: 250 over 100 gives 2.50, which passes a goal of 2.5.
    const bool met = ratio <= *goal;
    std::printf(" (goal <= %.1f) %s\n", *goal, met ? "met" : "MISSED");
    return met;
}

void RatioReporter::PrintRatioBeyond(const std::string& measured, const std::string& floor,
                                     const std::string& shared) const
{
    const auto m = nanoseconds_.find(measured);
    const auto f = nanoseconds_.find(floor);
    const auto s = nanoseconds_.find(shared);
    // The floor must exceed the shared time, which keeps the divisor positive. Shared 50, measured
    // 250 and floor 150 give 200 / 100 = 2.00.
    if (m == nanoseconds_.end() || f == nanoseconds_.end() || s == nanoseconds_.end() || f->second <= s->second) {
        std::printf("%s beyond %s: not measured\n", measured.c_str(), shared.c_str());
        return;
    }
    const double beyond_measured = m->second - s->second;
    const double beyond_floor = f->second - s->second;
    std::printf("ratio %-22s %10.1f ns / %-19s %10.1f ns = %5.2f (for information: beyond %s, %.1f ns)\n",
                measured.c_str(), beyond_measured, floor.c_str(), beyond_floor, beyond_measured / beyond_floor,
                shared.c_str(), s->second);
}
