/*
 * Runs candidates by index, sorts their verdicts into a tally and keeps the best passing ones and
 * the nearest failing one. SearchRange fills a tally, MergeTally joins tallies of separate ranges,
 * and Ranking and BestRows turn the result into sorted rows. The tally stores only indexes and
 * ranking keys, so a row's record is computed again from the space. DesignSearch does this in
 * slices, with next_ as the first candidate not yet run.
 */
#include "study/design_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace srcbeam::study {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A key that is no number ranks last rather than breaking the order.
double Key(double value)
{
    return std::isnan(value) ? Infinity : value;
}

// Keeps the best settings.best candidates in a heap whose front is the worst one kept. With room
// for two and costs 300 and 500 held, an offer of 400 ranks before the front, 500, and takes its
// place; 600 would be dropped.
void Offer(DesignTally& tally, const RankedCandidate& candidate, const DesignSettings& settings)
{
    const auto ranksBefore = [&settings](const RankedCandidate& a, const RankedCandidate& b) {
        return RanksBefore(a, b, settings.objective);
    };
    if (tally.best.size() < settings.best) {
        tally.best.push_back(candidate);
        std::push_heap(tally.best.begin(), tally.best.end(), ranksBefore);
    } else if (!tally.best.empty() && RanksBefore(candidate, tally.best.front(), settings.objective)) {
        std::pop_heap(tally.best.begin(), tally.best.end(), ranksBefore);
        tally.best.back() = candidate;
        std::push_heap(tally.best.begin(), tally.best.end(), ranksBefore);
    }
}

// The index breaks ties, so the nearest miss does not depend on the order in which slices are
// merged.
bool Nearer(const NearMiss& a, const NearMiss& b)
{
    return std::tie(a.largest_ratio, a.index) < std::tie(b.largest_ratio, b.index);
}

void OfferMiss(DesignTally& tally, const NearMiss& miss)
{
    if (!tally.nearest || Nearer(miss, *tally.nearest)) {
        tally.nearest = miss;
    }
}

NearMiss MissOf(std::uint64_t index, const CheckReport& checks)
{
    NearMiss miss{index, -Infinity, std::nullopt};
    for (const CheckLine& line : checks.lines) {
        // The strict comparison below keeps the first line among equal ratios; check stays empty
        // when the report has no lines.
        const double ratio = line.ratio ? Key(*line.ratio) : Infinity;
        if (ratio > miss.largest_ratio) {
            miss.largest_ratio = ratio;
            miss.check = line.check;
        }
    }
    return miss;
}

RankedCandidate RankOf(std::uint64_t index, const Candidate& candidate, const Prices& prices)
{
    const MaterialAreas areas = AreasOf(candidate.numbers, candidate.standard);
    return {index, Key(areas.Cost(prices)), Key(areas.TotalSteelMass()), Key(candidate.numbers[Index(Input::Depth)])};
}

}  // namespace

// The index comes last, so two different candidates never tie.
bool RanksBefore(const RankedCandidate& a, const RankedCandidate& b, Objective objective) noexcept
{
    if (objective == Objective::Mass) {
        return std::tie(a.steel_mass, a.cost, a.depth, a.index) < std::tie(b.steel_mass, b.cost, b.depth, b.index);
    }
    return std::tie(a.cost, a.steel_mass, a.depth, a.index) < std::tie(b.cost, b.steel_mass, b.depth, b.index);
}

BeamRecord RunCandidate(const DesignSpace& space, const CheckSettings& checks, std::uint64_t index, RecordDetail detail)
{
    BeamRecord record;
    record.beam.inputs = std::move(space.At(index).inputs);
    RunValidatedCaseInPlace(record, checks, detail, CheckDetail::Evaluated);
    return record;
}

void SearchRange(const DesignSpace& space, const DesignSettings& settings, std::uint64_t begin, std::uint64_t end,
                 DesignTally& tally)
{
    Candidate candidate;
    for (std::uint64_t index = begin; index < end; ++index) {
        space.Fill(index, candidate);
        // Run where the record holds the inputs, which go back to the
        // candidate for the next one to be filled into.
        BeamRecord record;
        record.beam.inputs = std::move(candidate.inputs);
        RunValidatedCaseInPlace(record, settings.checks, RecordDetail::Outcome, CheckDetail::Evaluated);
        candidate.inputs = std::move(record.beam.inputs);
        ++tally.searched;
        // Each case counts a misfit, counts a failure or offers the candidate, so Passing() also
        // includes those the heap has dropped.
        switch (record.checks.verdict) {
            case Verdict::NotApplicable:
                ++tally.misfits;
                break;
            case Verdict::Satisfied:
                Offer(tally, RankOf(index, candidate, settings.prices), settings);
                break;
            case Verdict::NotSatisfied:
            case Verdict::CannotCheck:
            case Verdict::NothingToCheck:
                ++tally.failing;
                OfferMiss(tally, MissOf(index, record.checks));
                break;
        }
    }
}

// The two ranges must not overlap, or candidates count twice. A candidate among the best overall
// is also among the best of its own range, so offering only the kept ones loses nothing, as long
// as both ranges ran with the same number of places or kept every passing candidate.
void MergeTally(DesignTally& into, const DesignTally& from, const DesignSettings& settings)
{
    into.searched += from.searched;
    into.misfits += from.misfits;
    into.failing += from.failing;
    for (const RankedCandidate& candidate : from.best) {
        Offer(into, candidate, settings);
    }
    if (from.nearest) {
        OfferMiss(into, *from.nearest);
    }
}

std::vector<RankedCandidate> Ranking(const DesignTally& tally, Objective objective)
{
    // A copy is sorted, since the tally's own vector must stay a heap for later offers.
    std::vector<RankedCandidate> ranking = tally.best;
    std::sort(ranking.begin(), ranking.end(),
              [objective](const RankedCandidate& a, const RankedCandidate& b) { return RanksBefore(a, b, objective); });
    return ranking;
}

std::vector<DesignRow> BestRows(const DesignSpace& space, const DesignSettings& settings, const DesignTally& tally)
{
    std::vector<DesignRow> rows;
    for (const RankedCandidate& rank : Ranking(tally, settings.objective)) {
        rows.push_back({rank, RunCandidate(space, settings.checks, rank.index)});
    }
    return rows;
}

DesignSearch::DesignSearch(DesignSpace space, DesignSettings settings) : space_(std::move(space)), settings_(settings)
{
    settings_.best = std::max<std::size_t>(settings_.best, 1);
}

std::uint64_t DesignSearch::RunNext(std::uint64_t count)
{
    const std::uint64_t start = next_;
    // Comparing with what is left keeps start + count from overflowing. With 1000 candidates, 900
    // done and 200 asked for, 100 < 200 gives end 1000 and a return of 100.
    const std::uint64_t end = space_.Count() - start < count ? space_.Count() : start + count;
    SearchRange(space_, settings_, start, end, tally_);
    next_ = end;
    return end - start;
}

std::vector<DesignRow> DesignSearch::BestRows() const
{
    // Qualified, because the member's name hides the free function.
    return study::BestRows(space_, settings_, tally_);
}

}  // namespace srcbeam::study
