#pragma once
// The values one input takes in a parametric study: a range FROM:TO:STEP or a
// list of texts. Each value is a text handed to the calculation as if typed,
// with the number it is drawn at.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/inputs.h"
#include "calc/numeric_field.h"
#include "study/sweep_problem.h"

namespace srcbeam::study {

// More points than an engineer can read off a chart, and still well under a
// second of calculation.
inline constexpr std::size_t MaxPoints = 10000;

// A range or list that cannot be studied. what() is the problem in the
// command's words; problem() the facts, for the study window's.
class SweepError : public std::runtime_error {
public:
    explicit SweepError(SweepProblem problem) : std::runtime_error(EnglishText(problem)), problem_(std::move(problem))
    {
    }
    [[nodiscard]] const SweepProblem& problem() const noexcept { return problem_; }

private:
    SweepProblem problem_;
};

struct SweepValue {
    std::string text;  // as typed into the field
    double x = 0.0;    // where the point sits on the chart's horizontal axis
};

struct Sweep {
    Input input = Input::Depth;
    // The concrete and steel grades are drawn at their list positions, with
    // the grade names as axis labels.
    bool categorical = false;
    std::vector<SweepValue> values;
    // The steel section varies as a whole: each value is a designation,
    // drawn at its mass per metre, and sets hs, bs, tw and tf (input is hs).
    bool sections = false;
};

// The key and the Chinese caption of what varies: an input, or the section.
[[nodiscard]] std::string_view VariedKey(const Sweep& sweep) noexcept;
[[nodiscard]] std::string_view VariedCaption(const Sweep& sweep) noexcept;

// Every input can take a list of values; all but the steel grade a range.
[[nodiscard]] bool CanVaryAsRange(Input input) noexcept;

// The character between the values of a list: a comma, or a semicolon when
// the comma is the decimal separator.
[[nodiscard]] std::string_view ListSeparator();

// FROM + i × STEP for i = 0, 1, … while it does not pass TO (TO itself
// included despite rounding), each written as the shortest text that reads
// back to the same double. The concrete grade steps through its list from
// one grade name to another, STEP grades at a time (1 when empty).
[[nodiscard]] Sweep MakeRange(Input input, std::string_view from, std::string_view to, std::string_view step);

// The texts as given, in their order.
[[nodiscard]] Sweep MakeList(Input input, const std::vector<std::string>& texts);

// Standard sections, each a designation or a whole series ("HN"), ordered
// by mass per metre; equally heavy ones keep the table's order.
[[nodiscard]] Sweep MakeSectionList(const std::vector<std::string>& texts);

// "KEY=FROM:TO:STEP" or "KEY=V1,V2,…" (";" between the values when the comma
// is the decimal separator); "section=V1,V2,…" for standard sections.
[[nodiscard]] Sweep ParseSweep(std::string_view spec);

}  // namespace srcbeam::study
