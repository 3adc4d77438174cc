#pragma once

#include <optional>
#include <string>

namespace srcbeam::cli {

// The output module names the build it belongs to in a section of its own,
// so the command can read it from the file before loading it: loading runs a
// library's constructors, and a module of another build must not run any of
// its code in this process.
inline constexpr const char* ModuleBuildSection = ".srcbeam_build";

// Why the ELF file open on fd cannot be this system's shared library, or
// the text of its build section (empty when it has none).
struct BuildSectionRead {
    std::optional<std::string> not_a_library;
    std::string build;
};

BuildSectionRead ReadModuleBuildSection(int fd);

}  // namespace srcbeam::cli
