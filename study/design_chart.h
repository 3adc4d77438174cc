#pragma once
// What the chart of a design search draws, gathered as the search runs in
// slices: every passing candidate at its h and cost (up to a number a chart
// shows legibly), and the cheapest at each h whatever their number.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "study/design_search.h"

namespace srcbeam::study {

// More passing candidates than a chart shows legibly.
inline constexpr std::size_t MaxChartPoints = 20000;

struct ChartPoint {
    double depth = 0.0;  // h, mm
    double cost = 0.0;   // 元/m
};

struct DesignChart {
    std::vector<ChartPoint> points;
    std::map<double, double> cheapest_by_depth;
};

// Runs candidates begin to end (not included) into the tally, as
// SearchRange does, and every passing one of them into the chart. The tally
// is the one a single pass over the space gives, since the ranking is a
// total order.
void SearchRangeCharted(const DesignSpace& space, const DesignSettings& settings, std::uint64_t begin,
                        std::uint64_t end, DesignTally& tally, DesignChart& chart);

}  // namespace srcbeam::study
