#pragma once
// Results as JSON for scripts: one object per beam.

#include <string>

#include "calc/beam_run.h"
#include "calc/beam_state.h"

namespace srcbeam::cli {

// One line of JSON: "inputs" (the texts the calculation read, by key),
// "results" (each result written: its text and the number behind it, null
// for the neutral-axis message), "error" (the error text or null), "stopped"
// (where a failed run stopped: the calculation and, when the failure was
// reading an input, its key; or null) and, when state is given, "state"
// (every beam-state field). Numbers are in shortest round-trip form. Texts
// that are not UTF-8 have their stray bytes replaced by U+FFFD.
[[nodiscard]] std::string BeamJson(const InputTexts& inputs, const BeamOutcome& outcome, const TBeamState& state,
                                   bool withState);

}  // namespace srcbeam::cli
