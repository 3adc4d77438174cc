#pragma once
// Runs the built command-line tool as a separate process, the way a script
// would, and captures what it prints.

#include <optional>
#include <string>
#include <vector>

namespace srcbeam::test {

struct ProcessResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments; stdin_text, when given, is its
// standard input.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::optional<std::string>& stdin_text = std::nullopt);

}  // namespace srcbeam::test
