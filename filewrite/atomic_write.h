#pragma once
// The one way the program writes a file: beam files, calculation sheets and
// charts alike. No Qt, so the command, the sheet writers and the windows can
// all use it.

#include <stdexcept>
#include <string>
#include <string_view>

namespace srcbeam::filewrite {

// Why a file was refused before anything was tried, for callers that word
// the refusal themselves (the windows, in Chinese).
enum class Refusal {
    None,
    ReadOnlyFile,      // its mode bits let nobody write it
    OtherUsersFile,    // another user's file or FIFO in a shared sticky folder
    OtherUsersLink,    // another user's link there
    FolderNotWritable  // no new file may be made in its folder
};

// A file that could not be written. what() is "STEP: REASON" ("cannot write:
// No space left on device"), Reason() the reason alone, for messages that name
// the file themselves, Code() the system's error number where it gave one
// (0 otherwise), for messages in another language than the system's, and
// Why() the refusal, where the file was refused rather than failed.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::string& step, const std::string& reason, int code = 0, Refusal why = Refusal::None)
        : std::runtime_error(step.empty() ? reason : step + ": " + reason), reason_(reason), code_(code), why_(why)
    {
    }
    [[nodiscard]] const std::string& Reason() const noexcept { return reason_; }
    [[nodiscard]] int Code() const noexcept { return code_; }
    [[nodiscard]] Refusal Why() const noexcept { return why_; }

private:
    std::string reason_;
    int code_;
    Refusal why_;
};

// Writes a file whole or not at all. What a name means is decided by what it
// resolves to:
//
// - "-" is the standard output, and a name that leads into a process's
//   descriptor folder (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N)
//   is that open descriptor: the contents are written through a duplicate of
//   it, never by opening the name again, so a redirected file keeps its offset
//   and its contents before it.
// - A regular file is replaced, or created, so that it holds either its old
//   contents or the whole new contents, also after a crash or a full disk: the
//   contents go to a new file in the same folder, made from the start with the
//   old file's mode, owner and group (where the process may give them), flushed
//   to the disk and then renamed over the old one. SIGINT, SIGTERM and SIGHUP
//   remove such a file before the process ends. A file whose mode bits let
//   nobody write it is refused, whoever runs the program, as editors refuse it.
// - Anything else that exists (a device, a FIFO) is written in place, since
//   renaming over it would replace the device itself.
//
// In a folder that is sticky and writable by everyone (/tmp) the kernel's rules
// for such folders hold whoever runs the program: a symbolic link is followed
// (to a target that does not exist yet too) only when it is the caller's own or
// the folder owner's, and an existing file or FIFO is written only when it is
// the caller's or the folder owner's. Anything else there could redirect the
// write into another user's file or hand the contents to another user. Raises
// WriteError.
void WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace srcbeam::filewrite
