#pragma once

#include <iosfwd>
#include <string>

#include "cli/command_line.h"
#include "cli/exit_status.h"

namespace srcbeam::cli {

// What a batch does beside the results: the check columns, one sheet per
// row in a directory, and the check and title texts every row starts from.
struct BatchOptions {
    bool check = false;
    std::optional<std::string> sheet_directory;
    CheckTexts checks;
    std::array<std::optional<std::string>, TitleFieldCount> title;
};

[[nodiscard]] BatchOptions BatchOptionsOf(const Invocation& invocation);

// Checks one beam per CSV row (see --help) and writes the results as CSV.
// Returns BeamFailed when any row failed or the CSV was malformed; a header
// or file that cannot be used raises a CommandError.
ExitStatus RunBatch(const std::string& path, std::ostream& out, const BatchOptions& options = {});

// The same, reading from a stream.
ExitStatus RunBatch(std::istream& in, std::ostream& out, const BatchOptions& options = {});

}  // namespace srcbeam::cli
