#pragma once
// The one way the program writes a file: beam files, calculation sheets and
// charts alike. No Qt, so the command, the sheet writers and the windows can
// all use it.

#include <stdexcept>
#include <string>
#include <string_view>

namespace srcbeam::filewrite {

// A file that could not be written. what() is "STEP: REASON" ("cannot write:
// No space left on device"), Reason() the reason alone, for messages that name
// the file themselves, and Code() the system's error number where it gave one
// (0 otherwise), for messages in another language than the system's.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::string& step, const std::string& reason, int code = 0)
        : std::runtime_error(step.empty() ? reason : step + ": " + reason), reason_(reason), code_(code)
    {
    }
    [[nodiscard]] const std::string& Reason() const noexcept { return reason_; }
    [[nodiscard]] int Code() const noexcept { return code_; }

private:
    std::string reason_;
    int code_;
};

// Replaces a regular file, or creates it, so that it holds either its old
// contents or the whole new contents, also after a crash or a full disk: the
// contents go to a new file in the same folder, which is flushed to the disk
// and then renamed over the old one. The new file keeps the old one's mode and,
// where the process may give them, its owner and group.
//
// A symbolic link is followed, to a target that does not exist yet too, but
// only where the kernel's fs.protected_symlinks would follow it: in a folder
// that is sticky and writable by everyone (/tmp) only a link of the caller's
// own or of the folder's owner. Anything else there could redirect the write
// into another user's file.
//
// A target that exists and is not a regular file (a device, a pipe) is written
// in place, since renaming over it would replace the device itself. Raises
// WriteError.
void WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace srcbeam::filewrite
