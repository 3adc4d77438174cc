#pragma once
// A console reporter that also keeps each benchmark's time per iteration,
// so that a run can print each measurement as a ratio to its floor.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints "name: measured / floor = ratio (goal <= goal)"; returns whether
    // the goal is met. Without a goal the ratio is for information.
    bool PrintRatio(const std::string& measured, const std::string& floor,
                    std::optional<double> goal = std::nullopt) const;

    // The same ratio, for information, with the time of work both share taken
    // off each side.
    void PrintRatioBeyond(const std::string& measured, const std::string& floor, const std::string& shared) const;

private:
    std::map<std::string, double> nanoseconds_;
};
