#pragma once
// The command line of srcbeam-calc.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/beam_case.h"

namespace srcbeam::cli {

struct Invocation {
    bool help = false;
    bool version = false;
    bool print_state = false;
    std::optional<std::string> decimal_separator;
    std::optional<std::string> csv_path;  // "-" for standard input
    bool json = false;
    std::optional<std::size_t> jobs;        // threads of the batch; one per core when absent
    std::optional<std::string> input_path;  // beam file read before the run
    std::optional<std::string> save_path;   // beam file written before the run
    bool check = false;
    std::optional<std::string> xlsx_path;  // the batch's results as a workbook
    // A file, or in batch mode a directory ending in "/": one sheet per row.
    std::optional<std::string> sheet_path;
    // The KEY=TEXT arguments. With --csv its check and title texts are the
    // defaults of every row; a column overrides them.
    BeamCase beam;
    // section=DESIGNATION, which sets hs, bs, tw and tf.
    std::optional<std::string> section;
    std::optional<std::string> sweep;      // KEY=FROM:TO:STEP or KEY=V1,V2,...
    std::optional<std::string> plot_path;  // FILE.svg or FILE.png, with --sweep
    // --design: inputs given as a range or a list are searched (SplitSearchedKeys
    // takes them out of the beam once the decimal separator is known).
    bool design = false;
    std::vector<std::string> searched;  // KEY=VALUES, in the order given
    std::optional<std::string> concrete_price;
    std::optional<std::string> steel_price;
    std::optional<std::string> rebar_price;
    std::optional<std::size_t> best;       // --best N
    std::optional<std::string> objective;  // --objective: "cost" or "mass"
};

// Parses the arguments after the program name with getopt_long's
// conventions: --name VALUE or --name=VALUE, unambiguous abbreviations, --
// before the KEY=TEXT arguments that follow. With --help or --version
// anywhere among the options the invocation says only that. Otherwise raises
// a usage CommandError for an option that cannot be used, a ProblemError for
// a KEY=TEXT argument: the first on the line.
[[nodiscard]] Invocation ParseCommandLine(const std::vector<std::string_view>& args);

}  // namespace srcbeam::cli
