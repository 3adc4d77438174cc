#pragma once
// The command line of srcbeam-calc.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/beam_run.h"

namespace srcbeam::cli {

struct Invocation {
    bool help = false;
    bool print_state = false;
    std::optional<std::string> decimal_separator;
    std::optional<std::string> csv_path;  // "-" for standard input
    BeamInputs inputs;
};

struct UsageError {
    std::string message;
};

// Parses the arguments after the program name. Returns the invocation, or
// the usage error that names the problem.
[[nodiscard]] std::variant<Invocation, UsageError> ParseCommandLine(const std::vector<std::string_view>& args);

[[nodiscard]] std::string_view HelpText() noexcept;

}  // namespace srcbeam::cli
