#pragma once
// The command line of srcbeam-calc.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design_checks.h"
#include "calc/input_texts.h"
#include "calc/title_block.h"

namespace srcbeam::cli {

struct Invocation {
    bool help = false;
    bool version = false;
    bool print_state = false;
    std::optional<std::string> decimal_separator;
    std::optional<std::string> csv_path;  // "-" for standard input
    bool json = false;
    std::optional<std::string> input_path;  // beam file read before the run
    std::optional<std::string> save_path;   // beam file written before the run
    bool check = false;
    // A file, or in batch mode a directory ending in "/": one sheet per row.
    std::optional<std::string> sheet_path;
    InputTexts inputs;
    // section=DESIGNATION, which sets hs, bs, tw and tf.
    std::optional<std::string> section;
    // With --csv these are the defaults of every row; a column overrides them.
    CheckTexts checks;
    std::array<std::optional<std::string>, TitleFieldCount> title;
    std::optional<std::string> sweep;      // KEY=FROM:TO:STEP or KEY=V1,V2,...
    std::optional<std::string> plot_path;  // FILE.svg or FILE.png, with --sweep
};

// Parses the arguments after the program name. Raises a usage CommandError
// that names the problem.
[[nodiscard]] Invocation ParseCommandLine(const std::vector<std::string_view>& args);

// A concrete text that names no list position, as a usage message; none when
// the text is usable.
[[nodiscard]] std::optional<std::string> ConcreteTextProblem(std::string_view text);

[[nodiscard]] std::string HelpText();

// The two synopsis lines that begin the help, for a command with no arguments.
[[nodiscard]] std::string UsageText();
// The program's version and the extended-precision backend it computes with.
[[nodiscard]] std::string VersionText();

}  // namespace srcbeam::cli
