#pragma once

#include <iosfwd>
#include <string>

#include "cli/exit_status.h"

namespace srcbeam::cli {

// Checks one beam per CSV record (see --help) and writes the results as CSV.
// Returns BeamFailed when any record failed or was malformed. A header that
// cannot be used raises a usage CommandError; an input that cannot be read to
// its end, or results that cannot be written, an InputOutput one, after the
// rows already checked have been written.
ExitStatus RunBatch(const std::string& path, std::ostream& out);

// The same, reading from a stream that source names in messages.
ExitStatus RunBatch(std::istream& in, const std::string& source, std::ostream& out);

}  // namespace srcbeam::cli
