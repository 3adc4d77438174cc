/*
 * Searches one slice of a design space and feeds its passing candidates to both a chart and a
 * running tally.
 */
#include "study/design_chart.h"

#include <algorithm>

namespace srcbeam::study {

void SearchRangeCharted(const DesignSpace& space, const DesignSettings& settings, std::uint64_t begin,
                        std::uint64_t end, DesignTally& tally, DesignChart& chart)
{
    // A tally of its own that keeps every passing candidate of the range,
    // then merged.
    DesignSettings rangeSettings = settings;
    // As many places as candidates, so the heap drops none; at least one for an empty range.
    rangeSettings.best = static_cast<std::size_t>(std::max<std::uint64_t>(1, end - begin));
    DesignTally range;
    SearchRange(space, rangeSettings, begin, end, range);
    for (const RankedCandidate& candidate : range.best) {
        if (chart.points.size() < MaxChartPoints) {
            chart.points.push_back({candidate.depth, candidate.cost});
        }
        const auto [cheapest, added] = chart.cheapest_by_depth.try_emplace(candidate.depth, candidate.cost);
        if (!added) {
            cheapest->second = std::min(cheapest->second, candidate.cost);
        }
    }
    // Merging under the caller's settings cuts the slice back to the best few.
    MergeTally(tally, range, settings);
}

}  // namespace srcbeam::study
