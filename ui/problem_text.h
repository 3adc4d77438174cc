#pragma once
// Problems with a beam's inputs in the windows' words: Chinese, naming each
// field by its caption in the windows and dialogs. The only place the
// windows word them.

#include <QString>

#include "beamfile/beam_file_problem.h"
#include "calc/problem.h"
#include "study/sweep_problem.h"

namespace srcbeam::ui {

[[nodiscard]] QString problemText(const Problem& problem);

// A beam file that cannot be read or written. A key of the file is named by
// the caption of its field; a key appears as such only where the text found
// in the file is quoted.
[[nodiscard]] QString problemText(const beamfile::BeamFileProblem& problem);

// A range or list the study window cannot study.
[[nodiscard]] QString problemText(const study::SweepProblem& problem);

}  // namespace srcbeam::ui
