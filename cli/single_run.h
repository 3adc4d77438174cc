#pragma once

#include <iosfwd>

#include "cli/command_line.h"
#include "cli/exit_status.h"

namespace srcbeam::cli {

// One beam from KEY=TEXT arguments.
ExitStatus RunSingle(const Invocation& invocation, std::ostream& out, std::ostream& err);

}  // namespace srcbeam::cli
