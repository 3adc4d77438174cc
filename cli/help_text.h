#pragma once
// What srcbeam-calc says about itself: the usage, the help and the version.

#include <string>

namespace srcbeam::cli {

// The full help, its key lines made from the input, check and title tables;
// every line fits 80 columns.
[[nodiscard]] std::string HelpText();

// The synopsis lines that begin the help, for a command with no arguments.
[[nodiscard]] std::string UsageText();
// The program's version and the extended-precision backend it computes with.
[[nodiscard]] std::string VersionText();

}  // namespace srcbeam::cli
