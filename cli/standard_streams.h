#pragma once
// The standard descriptors as the command finds them: closed ones, and ones
// redirected into a file the command reads.

#include <optional>
#include <string>

namespace srcbeam::cli {

// Takes each closed standard descriptor (srcbeam-calc ... >&-) with /dev/null
// opened the other way round, so that no file the command opens later gets
// its number and receives the results, and using it still fails as a closed
// descriptor does ("Bad file descriptor").
void HoldClosedStandardDescriptors();

// Raises an InputOutput CommandError when standard output or standard error
// is a regular file that is also one of the inputs (the same device and
// inode; "-" for standard input), as cat refuses "cat f >> f": the command
// would read its own results, without end for a batch. An output written
// under a name (--save f) is a new file renamed into place and is no such
// case.
void RefuseInputsAsOutput(const std::optional<std::string>& csv_path, const std::optional<std::string>& input_path);

}  // namespace srcbeam::cli
