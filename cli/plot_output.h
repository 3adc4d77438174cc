#pragma once
// srcbeam-calc --plot: the charts of a study as files.

#include <string>

#include "study/study.h"

namespace srcbeam::cli {

// Raises a CommandError unless this command can draw charts: a usage error
// when it was built without Qt, an input/output error when its output module
// cannot be loaded. Checked before the study runs, so that --plot fails
// before any output.
void CheckPlotsAvailable();
inline constexpr const char* PlotsUnavailable = "this srcbeam-calc was built without charts; --plot is not available";

// Writes one chart per result of the study, FILE-RESULT.svg or .png beside
// FILE.svg or FILE.png. Raises an input/output CommandError when a file
// cannot be written.
void WritePlots(const study::Study& study, const std::string& path);

}  // namespace srcbeam::cli
