#pragma once
// srcbeam-calc --design: the cheapest (or lightest) beam of a search space
// whose every given check is satisfied, with the best few as CSV rows in
// the batch's columns.

#include <iosfwd>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "study/design_search.h"

namespace srcbeam::cli {

struct PreparedDesign {
    study::DesignSpace space;
    study::DesignSettings settings;
};

// Takes the inputs given as a range or a list out of the beam into the
// searched keys, the section first when it is a series or a list, then the
// inputs in the order of the key table: the order of the space, whatever
// the order of the arguments. A single section stays, for ExpandSectionKey.
// Needs the decimal separator, which decides the list separator.
void SplitSearchedKeys(Invocation& invocation);

// The space and settings the invocation asks for, after its fixed section
// has been expanded. Raises a usage CommandError for a range, list, price or
// check text that cannot be used, or when nothing would be checked.
[[nodiscard]] PreparedDesign PrepareDesign(const Invocation& invocation);

// Every candidate, on `jobs` threads; the tally is the same for every
// count. With progress, a line on err counts the candidates done.
[[nodiscard]] study::DesignTally SearchOnThreads(const PreparedDesign& design, std::size_t jobs,
                                                 std::ostream* progress);

// Searches, prints the rows on out (or writes them to the --xlsx workbook) and the counts and the winner on err,
// writes the winner's sheet when asked. BeamFailed when no candidate passes.
ExitStatus RunDesign(const Invocation& invocation, std::ostream& out, std::ostream& err);

}  // namespace srcbeam::cli
