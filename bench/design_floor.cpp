// The floor of the design search benchmark: the calculations the search runs
// and nothing around them. The space comes from the command's own design
// arguments, read by the command's code; its candidates are filled into
// cases before the count starts, and each is run by the same runner as the
// search runs it (no observer, the checks evaluated); nothing is ranked,
// kept or written. Filling the cases (the texts of each candidate's numbers)
// is left out: it is the search's own work. Run with 0 candidates it does everything but the runs, so
// that the cost of a candidate is the difference of two runs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "calc/beam_record.h"
#include "calc/decimal_separator.h"
#include "cli/design_run.h"
#include "cli/section_key.h"

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: design_floor CANDIDATES KEY=TEXT...\n");
        return 2;
    }
    const long runs = std::atol(argv[1]);
    std::vector<std::string_view> args{"--design"};
    for (int i = 2; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    srcbeam::SetDecimalSeparator(".");
    srcbeam::cli::Invocation invocation = srcbeam::cli::ParseCommandLine(args);
    srcbeam::cli::SplitSearchedKeys(invocation);
    srcbeam::cli::CheckSectionKey(invocation);
    srcbeam::cli::ExpandSectionKey(invocation);
    const srcbeam::cli::PreparedDesign design = srcbeam::cli::PrepareDesign(invocation);

    // Filled whatever the count of runs, so that two runs differ in the runs
    // alone; the runs go round them.
    constexpr std::uint64_t Filled = 100000;
    std::vector<srcbeam::InputTexts> candidates;
    for (std::uint64_t index = 0; index < std::min(design.space.Count(), Filled); ++index) {
        candidates.push_back(design.space.At(index).inputs);
    }
    long satisfied = 0;
    for (long i = 0; i < runs; ++i) {
        srcbeam::BeamRecord record;
        record.beam.inputs = candidates[static_cast<std::size_t>(i) % candidates.size()];
        srcbeam::RunValidatedCaseInPlace(record, design.settings.checks, srcbeam::RecordDetail::Outcome,
                                         srcbeam::CheckDetail::Evaluated);
        satisfied += record.checks.verdict == srcbeam::Verdict::Satisfied ? 1 : 0;
    }
    // Keeps the runs from being optimised away.
    std::printf("%ld of %ld satisfied\n", satisfied, runs);
    return 0;
}
