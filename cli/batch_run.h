#pragma once

#include <iosfwd>
#include <string>

namespace srcbeam::cli {

// Checks one beam per CSV row (see --help) and writes the results as CSV.
// Returns the exit status: 0 when every row succeeded, 1 when any row failed
// or the CSV was malformed, 2 for a header or file that cannot be used.
int RunBatch(const std::string& path, std::ostream& out, std::ostream& err);

// The same, reading from a stream.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace srcbeam::cli
