#pragma once
// Problems with a beam's inputs in the command's words: English, naming
// fields by their keys. The only place the command words them.

#include <string>

#include "beamfile/beam_file_problem.h"
#include "calc/problem.h"
#include "study/sweep_problem.h"

namespace srcbeam::cli {

[[nodiscard]] std::string ProblemText(const Problem& problem);

// A beam file that cannot be read or written.
[[nodiscard]] std::string ProblemText(const beamfile::BeamFileProblem& problem);

// A range or list of --sweep that cannot be studied.
[[nodiscard]] std::string ProblemText(const study::SweepProblem& problem);

}  // namespace srcbeam::cli
