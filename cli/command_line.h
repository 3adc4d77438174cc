#pragma once
// The command line of srcbeam-calc.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design_checks.h"
#include "calc/input_texts.h"

namespace srcbeam::cli {

struct Invocation {
    bool help = false;
    bool print_state = false;
    std::optional<std::string> decimal_separator;
    std::optional<std::string> csv_path;  // "-" for standard input
    InputTexts inputs;
    CheckTexts checks;                     // design actions and limits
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

}  // namespace srcbeam::cli
