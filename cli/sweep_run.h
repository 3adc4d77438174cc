#pragma once
// srcbeam-calc --sweep: the calculation at every value of one input, one CSV
// row per value in the columns of the batch.

#include <iosfwd>
#include <string>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "study/study.h"

namespace srcbeam::cli {

// The study the invocation asks for, not yet run. Raises a usage CommandError
// for a range, list or check input that cannot be used.
[[nodiscard]] study::Study PrepareSweep(const Invocation& invocation);

// The header and one row per point: the inputs given, the varied one among
// them, the results, the ratios and the verdict when
// there are checks, and the error. BeamFailed when any point failed.
ExitStatus WriteSweepCsv(const study::Study& study, std::ostream& out);

// The same table as a workbook at path (--xlsx), in its place.
ExitStatus WriteSweepXlsx(const study::Study& study, const std::string& path);

}  // namespace srcbeam::cli
