#pragma once
// The search space as the design window and the page read it from their
// fields: the steel section's field and one field per input, each empty (not
// given), a single text, a range FROM:TO:STEP or a list, split as the
// command splits its keys. The section comes first when it is a series or a
// list, then the searched inputs in the order of the input table, which is
// the order of the space.

#include <array>
#include <string>
#include <vector>

#include "calc/design_checks.h"
#include "calc/input_texts.h"
#include "study/design_space.h"
#include "study/sweep.h"

namespace srcbeam::study {

struct DesignFields {
    // Empty: the steel section is as hs, bs, tw and tf give it; else one
    // designation, a series or a list, in place of those four fields.
    std::string section;
    // By input, in the order of the input table.
    std::array<std::string, InputCount> inputs;
};

struct SplitDesignFields {
    InputTexts base;
    std::vector<Sweep> axes;
};

// A range or a list rather than one value, as the command tells them apart.
[[nodiscard]] bool IsSearchedText(std::string_view text);

// Raises sections::SectionError for a designation not in the table and
// SweepError for a range or list that cannot be read.
[[nodiscard]] SplitDesignFields SplitFields(const DesignFields& fields);

// Whether the search has anything to check: a design action, or the loads
// for the crack width and the deflection, given or searched.
[[nodiscard]] bool ChecksSomething(const CheckSettings& checks, const DesignSpace& space);

}  // namespace srcbeam::study
