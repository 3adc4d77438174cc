#pragma once
// The design search: every candidate of a design space run exactly as a
// single run of that beam, and the cheapest (or lightest) of those whose
// every given check is satisfied. Nothing is pruned: each candidate is
// computed, so the answer is the exhaustive one. Only the best few are kept,
// so memory does not grow with the space.
//
// The order of candidates is total (the objective, then the other of cost
// and steel mass, then h, then the order of the space), so the result does
// not depend on how the space is cut into slices or shared among threads.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/beam_record.h"
#include "calc/design_checks.h"
#include "study/design_space.h"
#include "study/material_cost.h"

namespace srcbeam::study {

enum class Objective { Cost, Mass };

struct DesignSettings {
    CheckSettings checks;
    Prices prices;
    Objective objective = Objective::Cost;
    std::size_t best = 10;  // candidates kept; at least one
};

// A candidate that passed, with what ranks it.
struct RankedCandidate {
    std::uint64_t index = 0;
    double cost = 0.0;        // 元/m
    double steel_mass = 0.0;  // kg/m, the steel section and the bars
    double depth = 0.0;       // h, mm
};

// The candidate that came nearest to passing: the smallest largest ratio
// (a check without a value counts as infinitely far).
struct NearMiss {
    std::uint64_t index = 0;
    double largest_ratio = 0.0;
    std::optional<Check> check;  // the check with that ratio
};

struct DesignTally {
    std::uint64_t searched = 0;
    std::uint64_t misfits = 0;  // sections that cannot exist (不适用)
    std::uint64_t failing = 0;  // ran, and not every check is 满足
    // At most DesignSettings::best, kept as a heap with the worst on top.
    std::vector<RankedCandidate> best;
    std::optional<NearMiss> nearest;

    [[nodiscard]] std::uint64_t Passing() const noexcept { return searched - misfits - failing; }
};

// Whether a ranks before b.
[[nodiscard]] bool RanksBefore(const RankedCandidate& a, const RankedCandidate& b, Objective objective) noexcept;

// Runs candidates begin to end (not included) into the tally.
void SearchRange(const DesignSpace& space, const DesignSettings& settings, std::uint64_t begin, std::uint64_t end,
                 DesignTally& tally);

// Adds a tally of other candidates to another.
void MergeTally(DesignTally& into, const DesignTally& from, const DesignSettings& settings);

// The candidates kept, best first.
[[nodiscard]] std::vector<RankedCandidate> Ranking(const DesignTally& tally, Objective objective);

// A candidate run again for its output: the same record a single run of it
// makes, with its place in the ranking.
struct DesignRow {
    RankedCandidate rank;
    BeamRecord record;
};

[[nodiscard]] BeamRecord RunCandidate(const DesignSpace& space, const CheckSettings& checks, std::uint64_t index,
                                      RecordDetail detail = RecordDetail::Outcome);

// Runs in slices, in the order of the space, so that a window or the page
// can show progress and stop between them.
class DesignSearch {
public:
    DesignSearch(DesignSpace space, DesignSettings settings);

    // Runs up to `count` more candidates; returns how many ran.
    std::uint64_t RunNext(std::uint64_t count);
    void RunAll() { RunNext(space_.Count()); }

    [[nodiscard]] bool Finished() const noexcept { return next_ == space_.Count(); }
    [[nodiscard]] std::uint64_t Done() const noexcept { return next_; }
    [[nodiscard]] const DesignSpace& Space() const noexcept { return space_; }
    [[nodiscard]] const DesignSettings& Settings() const noexcept { return settings_; }
    [[nodiscard]] const DesignTally& Tally() const noexcept { return tally_; }

    // The candidates kept so far, best first, each run again.
    [[nodiscard]] std::vector<DesignRow> BestRows() const;

private:
    DesignSpace space_;
    DesignSettings settings_;
    DesignTally tally_;
    std::uint64_t next_ = 0;
};

// The same rows for a tally gathered elsewhere (on several threads).
[[nodiscard]] std::vector<DesignRow> BestRows(const DesignSpace& space, const DesignSettings& settings,
                                              const DesignTally& tally);

}  // namespace srcbeam::study
