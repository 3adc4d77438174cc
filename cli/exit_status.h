#pragma once
// How srcbeam-calc ends, and the one way a failure that ends it travels.

#include <stdexcept>
#include <string>

namespace srcbeam::cli {

enum class ExitStatus : int {
    Success = 0,
    BeamFailed = 1,   // a calculation failed; its error text is the result
    Usage = 2,        // the command line or the batch header cannot be used
    InputOutput = 3,  // reading the input or writing the results failed
};

// A failure that ends the command. main prints "srcbeam-calc: " and the
// message on standard error and exits with the status.
class CommandError : public std::runtime_error {
public:
    CommandError(ExitStatus status, const std::string& message) : std::runtime_error(message), status_(status) {}
    [[nodiscard]] ExitStatus Status() const noexcept { return status_; }

private:
    ExitStatus status_;
};

// A usage error: main adds a pointer to --help.
[[nodiscard]] inline CommandError UsageError(const std::string& message)
{
    return {ExitStatus::Usage, message};
}

}  // namespace srcbeam::cli
