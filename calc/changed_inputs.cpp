/*
 * Compares the texts each run recorded with the inputs as they stand now, and returns the
 * differing ones without repeats.
 */
#include "calc/changed_inputs.h"

#include <algorithm>

namespace srcbeam {

std::vector<Input> ChangedSinceRuns(const BeamRuns& runs, const InputSource& now)
{
    std::vector<Input> changed;
    // Both runs may have read the same input, so one already noted is skipped.
    const auto note = [&changed](Input input) {
        if (std::find(changed.begin(), changed.end(), input) == changed.end()) {
            changed.push_back(input);
        }
    };
    for (const std::optional<RunRecord>* run : {&runs.capacity, &runs.serviceability}) {
        if (!*run) {
            continue;
        }
        for (const auto& [input, text] : (*run)->reads) {
            if (now.Text(input) != text) {
                note(input);
            }
        }
        // A grade taken as its list position is compared as one.
        if (const auto position = (*run)->Took(Branch::ConcreteByGrade)) {
            // The branch value is a double, which holds a 32-bit position exactly, so the cast
            // back loses nothing.
            if (now.ConcreteGradePosition() != static_cast<std::int32_t>(*position)) {
                note(Input::ConcreteGrade);
            }
        }
    }
    // Notes arrive in reading order, run by run; sorting restores table order.
    std::sort(changed.begin(), changed.end());
    return changed;
}

}  // namespace srcbeam
