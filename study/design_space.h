#pragma once
// The beams a design search looks at: fixed inputs and any number of
// searched ones, each a range or a list as in a sweep (the steel section as
// a list of sections or series), every combination once. Candidates are
// numbered in the order of the space: the first searched input changes
// slowest, the last fastest, each through its values in their order.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc/input_texts.h"
#include "sections/steel_sections.h"
#include "study/sweep.h"

namespace srcbeam::study {

// Ten minutes or so of calculation on one core; a larger space is better cut
// down by the engineer than waited for.
inline constexpr std::uint64_t MaxCandidates = 100'000'000;

// One combination: its inputs as a single run would be given them (the
// runner places as and as′ not given), their numbers as the calculation
// reads them, and the standard section whose four dimensions they are, if
// any.
struct Candidate {
    InputTexts inputs;
    std::array<double, InputCount> numbers{};
    const sections::SteelSection* standard = nullptr;
};

class DesignSpace {
public:
    // Raises SweepError for an input searched twice or fixed and searched,
    // a section searched beside hs, bs, tw or tf, or more than MaxCandidates
    // combinations.
    DesignSpace(InputTexts base, std::vector<Sweep> axes);

    [[nodiscard]] const InputTexts& Base() const noexcept { return base_; }
    [[nodiscard]] const std::vector<Sweep>& Axes() const noexcept { return axes_; }
    [[nodiscard]] std::uint64_t Count() const noexcept { return count_; }
    [[nodiscard]] bool SearchesSections() const noexcept;
    // Whether a candidate's input is searched, set by a searched section or
    // placed (as and as′ not given), so that it has a column of its own.
    [[nodiscard]] bool Varies(Input input) const noexcept;

    // Candidate `index` (below Count()), into a candidate a caller reuses.
    void Fill(std::uint64_t index, Candidate& candidate) const;
    [[nodiscard]] Candidate At(std::uint64_t index) const;

    // The searched inputs of a candidate as KEY=TEXT, in the order of the
    // axes: "section=HN…", "h=700".
    [[nodiscard]] std::vector<std::string> SearchedTexts(std::uint64_t index) const;

    // The section of a candidate, when sections are searched.
    [[nodiscard]] const sections::SteelSection* SearchedSection(std::uint64_t index) const noexcept;

private:
    [[nodiscard]] std::size_t Position(std::uint64_t index, std::size_t axis) const noexcept;

    InputTexts base_;
    std::vector<Sweep> axes_;
    // The sections of each section axis, in its order; empty for the others.
    std::vector<std::vector<const sections::SteelSection*>> sections_;
    // Candidates per step of each axis: the product of the later axes' sizes.
    std::vector<std::uint64_t> strides_;
    std::uint64_t count_ = 1;
    std::array<double, InputCount> base_numbers_{};
    // The base's standard section, when no axis touches hs, bs, tw or tf.
    const sections::SteelSection* base_standard_ = nullptr;
    bool dimensions_searched_ = false;
};

}  // namespace srcbeam::study
