// Finding and loading the output module (see output_module.h).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "calc/decimal_separator.h"
#include "cli/module_build_section.h"
#include "cli/output_module.h"
#include "filewrite/file_descriptor.h"

namespace srcbeam::cli {
namespace {

[[noreturn]] void CannotLoad(const std::string& what, const std::string& reason)
{
    throw CommandError(ExitStatus::InputOutput, "cannot load the output module " + what + ": " + reason);
}

std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// The executable's own path. The module is looked for only where this build
// or installation put it, never in the current directory or through the
// loader's search path.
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

// Beside the executable in the build tree; anywhere else the command is
// installed, and the module is in the installation's library directory only,
// so a file dropped beside an installed command is never loaded.
std::filesystem::path ModulePath()
{
    const std::filesystem::path directory = ExecutablePath().parent_path();
    std::error_code error;
    if (std::filesystem::equivalent(directory, SRCBEAM_BUILD_TREE_DIR, error)) {
        return directory / OutputModuleFile;
    }
    return (directory / SRCBEAM_OUTPUT_MODULE_FROM_BIN / OutputModuleFile).lexically_normal();
}

// Whose files may be run: root's or the executable's owner's, and none that
// anyone else may change.
std::string UntrustedReason(const struct stat& info, uid_t owner, const char* what)
{
    if (info.st_uid != 0 && info.st_uid != owner) {
        return std::string(what) + " belongs to user " + std::to_string(info.st_uid) +
               ", neither root nor the command's owner";
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::string(what) + " may be changed by other users";
    }
    return {};
}

// The module opened and checked, folder and file, on their descriptors: what
// was checked is what is loaded, through /proc/self/fd, whatever happens to
// the names meanwhile.
int OpenTrusted(const std::filesystem::path& path)
{
    struct stat executable {};
    if (::stat("/proc/self/exe", &executable) != 0) {
        CannotLoad(Quoted(path), std::string("cannot look at the command itself: ") + std::strerror(errno));
    }
    filewrite::FileDescriptor folder(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat folderInfo {};
    if (folder.Get() < 0 || ::fstat(folder.Get(), &folderInfo) != 0) {
        if (errno == ENOENT) {
            throw CommandError(ExitStatus::InputOutput, "cannot find the output module for --sheet and --plot: " +
                                                            Quoted(path) + " does not exist");
        }
        CannotLoad(Quoted(path), std::strerror(errno));
    }
    if (const std::string reason = UntrustedReason(folderInfo, executable.st_uid, "its folder"); !reason.empty()) {
        CannotLoad(Quoted(path), reason);
    }
    const int fd = ::openat(folder.Get(), path.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            throw CommandError(ExitStatus::InputOutput, "cannot find the output module for --sheet and --plot: " +
                                                            Quoted(path) + " does not exist");
        }
        CannotLoad(Quoted(path), errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    }
    filewrite::FileDescriptor module(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        CannotLoad(Quoted(path), std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        CannotLoad(Quoted(path), "it is not a regular file");
    }
    if (const std::string reason = UntrustedReason(info, executable.st_uid, "it"); !reason.empty()) {
        CannotLoad(Quoted(path), reason);
    }
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

const OutputModule& Load()
{
    const std::filesystem::path path = ModulePath();
    const filewrite::FileDescriptor module(OpenTrusted(path));
    const std::string cannot_load = "cannot load the output module " + Quoted(path) + ": ";
    const std::string foreign = "it belongs to another build of srcbeam-calc";
    // Read from the checked descriptor before any of the module's code runs.
    const BuildSectionRead read = ReadModuleBuildSection(module.Get());
    if (read.not_a_library) {
        throw CommandError(ExitStatus::InputOutput, cannot_load + *read.not_a_library);
    }
    if (read.build != SRCBEAM_OUTPUT_BUILD) {
        throw CommandError(ExitStatus::InputOutput, cannot_load + foreign);
    }
    // RTLD_LOCAL: the module's copies of the libraries it shares with the
    // command stay its own and never stand in for the command's.
    void* library = dlopen(("/proc/self/fd/" + std::to_string(module.Get())).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw CommandError(ExitStatus::InputOutput, cannot_load + (reason != nullptr ? reason : "unknown error"));
    }
    const auto entry = reinterpret_cast<OutputModuleEntryFunction>(dlsym(library, OutputModuleEntry));
    if (entry == nullptr) {
        throw CommandError(ExitStatus::InputOutput, cannot_load + "it has no " + OutputModuleEntry);
    }
    const OutputModule* loaded = entry();
    if (loaded == nullptr || loaded->interface_version != OutputModuleInterface ||
        loaded->record_size != sizeof(BeamRecord) || loaded->study_size != sizeof(study::Study) ||
        loaded->build == nullptr || std::strcmp(loaded->build, SRCBEAM_OUTPUT_BUILD) != 0) {
        throw CommandError(ExitStatus::InputOutput, cannot_load + foreign);
    }
    loaded->set_decimal_separator(std::string(DecimalSeparator()));
    return *loaded;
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
