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

// Checks one beam per CSV record (see --help) and writes the results as CSV.
// Returns BeamFailed when any record failed or was malformed. A header that
// cannot be used raises a usage CommandError; an input that cannot be read to
// its end, or results that cannot be written, an InputOutput one, after the
// rows already checked have been written.
ExitStatus RunBatch(const std::string& path, std::ostream& out, const BatchOptions& options = {});

// The same, reading from a stream that source names in messages.
ExitStatus RunBatch(std::istream& in, const std::string& source, std::ostream& out, const BatchOptions& options = {});

}  // namespace srcbeam::cli
