#pragma once

#include <iosfwd>

#include "cli/command_line.h"

namespace srcbeam::cli {

// One beam from KEY=TEXT arguments. Returns the exit status.
int RunSingle(const Invocation& invocation, std::ostream& out, std::ostream& err);

}  // namespace srcbeam::cli
