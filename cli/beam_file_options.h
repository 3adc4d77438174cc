#pragma once
// --input and --save: the command's side of the beam file.

#include "cli/command_line.h"

namespace srcbeam::cli {

// Gives every input that the command line does not give the text of the
// beam file named by --input, its numbers rewritten for the current decimal
// separator. Raises an input/output CommandError naming the file and what is
// wrong with it.
void TakeInputsFromBeamFile(Invocation& invocation);

// Writes the beam file named by --save for the inputs, every field as the
// windows would show it, with the current decimal separator. Raises an
// input/output CommandError when it cannot be written; the old file is kept.
void SaveBeamFile(const Invocation& invocation);

}  // namespace srcbeam::cli
