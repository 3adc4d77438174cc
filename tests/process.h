#pragma once
// Runs the built command-line tool as a separate process, the way a script
// would, and captures what it prints.

#include <optional>
#include <string>
#include <vector>

namespace srcbeam::test {

struct ProcessResult {
    int exit_code = -1;  // -1 when ended by a signal
    std::string out;
    std::string err;
};

// Where the process's standard output goes.
enum class Stdout {
    Captured,
    File,                 // to stdout_path, not captured
    Closed,               // no file descriptor 1 at all
    BrokenPipe,           // a pipe whose reader has gone, with SIGPIPE ignored
    BrokenPipeSignalled,  // the same with SIGPIPE's default action, as a shell leaves it
};

struct ProcessOptions {
    std::optional<std::string> stdin_text;
    std::optional<std::string> stdin_path;  // a file to read instead
    Stdout stdout_kind = Stdout::Captured;
    std::string stdout_path;
    std::vector<std::string> extra_environment;        // NAME=VALUE
    std::optional<unsigned long> address_space_limit;  // bytes
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options);

// Runs the program with the arguments; stdin_text, when given, is its
// standard input.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::optional<std::string>& stdin_text = std::nullopt);

// The arguments followed by more arguments.
[[nodiscard]] std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more);

// The rows of a CSV the command wrote without quoted fields, CRLF or LF line
// ends; a row ending in a comma ends in an empty field.
[[nodiscard]] std::vector<std::vector<std::string>> CsvRows(const std::string& csv);

}  // namespace srcbeam::test
