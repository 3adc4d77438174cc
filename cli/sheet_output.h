#pragma once
// Writing calculation sheets from the command and the batch.

#include <array>
#include <optional>
#include <set>
#include <string>

#include "calc/beam_record.h"

namespace srcbeam::cli {

// Raises a usage CommandError for a path whose extension names no format,
// before anything is calculated.
void CheckSheetPath(const std::string& path);

// Writes the sheet of a record that ran, the format by the extension. Raises
// an input/output CommandError when the file cannot be written.
void WriteSheet(const std::string& path, const BeamRecord& record);

// The files of a batch's sheets in their directory: a row's member name made
// safe for a file name (no directory parts, no characters a file system
// rejects), or "row-N" without one; a name used before gets "-N" added, so no
// row's sheet overwrites another's.
class BatchSheetNames {
public:
    [[nodiscard]] std::string Next(const std::string& member, std::size_t row);

private:
    std::set<std::string> used_;
};

}  // namespace srcbeam::cli
