#pragma once
// Writing results so that a failed write is never mistaken for success: a
// full disk, a closed standard output or a reader that went away.

#include <iosfwd>
#include <string_view>

namespace srcbeam::cli {

// Writes the bytes; raises an InputOutput CommandError "cannot write results:
// REASON" when the stream fails.
void WriteChecked(std::ostream& out, std::string_view bytes);

// Flushes the stream, with the same check.
void FlushChecked(std::ostream& out);

}  // namespace srcbeam::cli
