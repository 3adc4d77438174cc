#pragma once
// Problems with a beam's inputs in the command's words: English, naming
// fields by their keys. The only place the command words them.

#include <string>

#include "calc/problem.h"

namespace srcbeam::cli {

[[nodiscard]] std::string ProblemText(const Problem& problem);

}  // namespace srcbeam::cli
