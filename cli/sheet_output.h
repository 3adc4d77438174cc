#pragma once
// Writing calculation sheets from the command and the batch.

#include <array>
#include <optional>
#include <set>
#include <string>

#include "calc/design_checks.h"
#include "calc/recorded_run.h"
#include "calc/title_block.h"

namespace srcbeam::cli {

[[nodiscard]] TitleBlock TitleOf(const std::array<std::optional<std::string>, TitleFieldCount>& texts);

struct SheetJob {
    const CheckSettings& checks;
    TitleBlock title;
    const RecordedBeam& beam;
    const TBeamState& state;
};

// Raises a usage CommandError for a path whose extension names no format,
// before anything is calculated.
void CheckSheetPath(const std::string& path);

// Writes the sheet, the format by the extension. Raises an input/output
// CommandError when the file cannot be written.
void WriteSheet(const std::string& path, const SheetJob& job);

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
