// Finding and loading the output module (see output_module.h).
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "calc/decimal_separator.h"
#include "cli/output_module.h"

namespace srcbeam::cli {
namespace {

// The executable's own path. The module is looked for beside the
// executable, never in the current directory or through the loader's search
// path, so what is loaded is the module of this build or installation.
std::filesystem::path ExecutablePath()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw CommandError(ExitStatus::InputOutput, "cannot find the output module " + std::string(OutputModuleFile) +
                                                        " for --sheet and --plot: the command's own path is unknown (" +
                                                        error.message() + ")");
    }
    return path;
}

// Beside the executable in the build tree; in the library directory of the
// installation the executable belongs to.
std::vector<std::filesystem::path> Candidates()
{
    const std::filesystem::path directory = ExecutablePath().parent_path();
    return {directory / OutputModuleFile,
            (directory / SRCBEAM_OUTPUT_MODULE_FROM_BIN / OutputModuleFile).lexically_normal()};
}

std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

const OutputModule& Load()
{
    const std::vector<std::filesystem::path> candidates = Candidates();
    const std::filesystem::path* found = nullptr;
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            found = &candidate;
            break;
        }
    }
    if (found == nullptr) {
        throw CommandError(ExitStatus::InputOutput, "cannot find the output module for --sheet and --plot: neither " +
                                                        Quoted(candidates[0]) + " nor " + Quoted(candidates[1]) +
                                                        " exists");
    }
    const std::string cannot_load = "cannot load the output module " + Quoted(*found) + ": ";
    // RTLD_LOCAL: the module's copies of the libraries it shares with the
    // command stay its own and never stand in for the command's.
    void* library = dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw CommandError(ExitStatus::InputOutput, cannot_load + (reason != nullptr ? reason : "unknown error"));
    }
    const auto entry = reinterpret_cast<OutputModuleEntryFunction>(dlsym(library, OutputModuleEntry));
    if (entry == nullptr) {
        throw CommandError(ExitStatus::InputOutput, cannot_load + "it has no " + OutputModuleEntry);
    }
    const OutputModule* module = entry();
    if (module == nullptr || module->interface_version != OutputModuleInterface ||
        module->record_size != sizeof(BeamRecord) || module->study_size != sizeof(study::Study) ||
        module->build == nullptr || std::strcmp(module->build, SRCBEAM_OUTPUT_BUILD) != 0) {
        throw CommandError(ExitStatus::InputOutput, cannot_load + "it belongs to another build of srcbeam-calc");
    }
    module->set_decimal_separator(std::string(DecimalSeparator()));
    return *module;
}

}  // namespace

const OutputModule& LoadOutputModule()
{
    // Loaded once, also when batch rows are written on several threads; a
    // module that could not be loaded is reported again, with the same
    // message, by every later use.
    struct Loaded {
        const OutputModule* module = nullptr;
        std::string failure;
    };
    static const Loaded loaded = [] {
        try {
            return Loaded{&Load(), {}};
        } catch (const CommandError& error) {
            return Loaded{nullptr, error.what()};
        }
    }();
    if (loaded.module == nullptr) {
        throw CommandError(ExitStatus::InputOutput, loaded.failure);
    }
    return *loaded.module;
}

void RaiseOnFailure(const OutputOutcome& outcome)
{
    if (outcome) {
        throw CommandError(outcome->status, outcome->message);
    }
}

}  // namespace srcbeam::cli
