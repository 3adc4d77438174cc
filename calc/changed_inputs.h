#pragma once
// Whether the runs a beam's windows made still describe its inputs: the
// desktop session and the page ask the same question of the same records.

#include <vector>

#include "calc/calculation_io.h"
#include "calc/inputs.h"
#include "calc/recorded_run.h"

namespace srcbeam {

// The inputs whose text now differs from the one the runs read, in table
// order; the concrete grade too when a run took it by its list position and
// the position now selected is another. Empty when the runs describe the
// inputs.
[[nodiscard]] std::vector<Input> ChangedSinceRuns(const BeamRuns& runs, const InputSource& now);

}  // namespace srcbeam
