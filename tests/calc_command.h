#pragma once

// The built command run as a user runs it; for test targets that define
// SRCBEAM_CALC_EXE.
#include "tests/process.h"

namespace srcbeam::test {

inline ProcessResult Calc(const std::vector<std::string>& args, const std::optional<std::string>& input = std::nullopt)
{
    return RunProcess(SRCBEAM_CALC_EXE, args, input);
}

inline ProcessResult Calc(const std::vector<std::string>& args, const ProcessOptions& options)
{
    return RunProcess(SRCBEAM_CALC_EXE, args, options);
}

}  // namespace srcbeam::test
