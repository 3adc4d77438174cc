#pragma once

#include <optional>

namespace srcbeam::ui {

// Answers --help and --version on standard output before any window or
// display is needed; the exit status then, none for a run of the windows.
[[nodiscard]] std::optional<int> answerProgramOptions(int argc, const char* const argv[]);

}  // namespace srcbeam::ui
