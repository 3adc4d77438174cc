#pragma once
// srcbeam-calc --plot: the charts of a study as files.

#include <string>

#include "study/study.h"

namespace srcbeam::cli {

// Whether this build draws charts (it does when built with Qt); checked
// before the study runs, so that --plot fails before any output.
[[nodiscard]] bool CanWritePlots() noexcept;
inline constexpr const char* PlotsUnavailable = "this srcbeam-calc was built without charts; --plot is not available";

// Writes one chart per result of the study, FILE-RESULT.svg or .png beside
// FILE.svg or FILE.png. Raises an input/output CommandError when a file
// cannot be written.
void WritePlots(const study::Study& study, const std::string& path);

}  // namespace srcbeam::cli
