#pragma once

#include <optional>
#include <string>

#include "beamfile/beam_file.h"
#include "calc/design_checks.h"
#include "calc/input_texts.h"
#include "calc/problem.h"

namespace srcbeam::beamfile {

// What no run can take from a beam file that reads well: a concrete grade
// that is none of the table's, or a check text that cannot be read; with the
// file and the text's line. Texts given elsewhere (the command line) stand
// in for the file's and are not judged here. The command and the page
// refuse the same files with it.
[[nodiscard]] std::optional<Problem> FileTextsProblem(const BeamFile& file, const std::string& path,
                                                      const InputTexts& givenElsewhere = {},
                                                      const CheckTexts& checksGivenElsewhere = {});

}  // namespace srcbeam::beamfile
