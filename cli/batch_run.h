#pragma once

#include <iosfwd>
#include <string>

#include "cli/exit_status.h"

namespace srcbeam::cli {

// Checks one beam per CSV row (see --help) and writes the results as CSV.
// Returns BeamFailed when any row failed or the CSV was malformed; a header
// or file that cannot be used raises a CommandError.
ExitStatus RunBatch(const std::string& path, std::ostream& out);

// The same, reading from a stream.
ExitStatus RunBatch(std::istream& in, std::ostream& out);

}  // namespace srcbeam::cli
