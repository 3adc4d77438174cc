#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "filewrite/atomic_write.h"
#include "filewrite/file_descriptor.h"
#include "filewrite/temporary_files.h"

namespace srcbeam::filewrite {
namespace {

[[noreturn]] void Fail(const std::string& step, int error = errno)
{
    throw WriteError(step, std::strerror(error), error);
}

// Writes everything or fails: write() may take a part, and a signal may
// interrupt it before anything is written.
void WriteAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("cannot write");
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The folder part of a path as open() sees it: "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A sticky folder everyone may write to, as /tmp is.
bool IsShared(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// The rule of fs.protected_symlinks, protected_regular and protected_fifos:
// in a shared folder, a link is followed and an existing file or FIFO
// written only when it belongs to the caller or to the folder's owner;
// elsewhere always.
bool MayUse(const struct stat& entry, const struct stat& folder)
{
    return !IsShared(folder) || entry.st_uid == ::geteuid() || entry.st_uid == folder.st_uid;
}

struct stat FolderStat(const std::string& path)
{
    const std::string folder = FolderOf(path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        Fail("cannot look at " + folder);
    }
    return info;
}

// An open descriptor a name stands for: the process it belongs to and its
// number, for a name whose folder resolves to a process's descriptor folder
// on the proc file system (/proc/self/fd, and /dev/fd, which leads there).
struct DescriptorName {
    long process = 0;
    int number = 0;
};

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<DescriptorName> DescriptorOf(const std::string& path)
{
    const std::string name = NameOf(path);
    if (!AllDigits(name)) {
        return std::nullopt;
    }
    std::string resolved(static_cast<std::size_t>(PATH_MAX), '\0');
    if (::realpath(FolderOf(path).c_str(), resolved.data()) == nullptr) {
        return std::nullopt;
    }
    resolved.resize(std::strlen(resolved.c_str()));
    constexpr long ProcMagic = 0x9fa0;
    struct statfs fileSystem {};
    if (::statfs(resolved.c_str(), &fileSystem) != 0 || fileSystem.f_type != ProcMagic) {
        return std::nullopt;
    }
    // /proc/PID/fd or /proc/PID/task/TID/fd.
    std::string_view rest(resolved);
    if (!rest.starts_with("/proc/") || !rest.ends_with("/fd")) {
        return std::nullopt;
    }
    rest = rest.substr(6, rest.size() - 9);
    const std::string_view process = rest.substr(0, rest.find('/'));
    const std::string_view task = process.size() == rest.size() ? "" : rest.substr(process.size());
    if (!AllDigits(process) || !(task.empty() || (task.starts_with("/task/") && AllDigits(task.substr(6))))) {
        return std::nullopt;
    }
    return DescriptorName{std::stol(std::string(process)), std::stoi(name)};
}

// What a name leads to once the links in its last part are followed, each
// under the rule above: an open descriptor, or a path. Links in the folders on
// the way are the kernel's to follow, under the same rule, when the file is
// opened or renamed. A link to a file that does not exist names that file: it
// is created, as open() would.
struct Destination {
    std::string path;
    std::optional<DescriptorName> descriptor;
};

Destination FollowLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        if (auto descriptor = DescriptorOf(path)) {
            return {path, descriptor};
        }
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            return {path, std::nullopt};
        }
        if (!MayUse(link, FolderStat(path))) {
            throw WriteError("",
                             path +
                                 " is a symbolic link of another user in a folder that everyone may write to; "
                                 "it is not followed",
                             0, Refusal::OtherUsersLink);
        }
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            Fail("cannot read the link " + path);
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.starts_with('/')) {
            path = target;
        } else {
            path = FolderOf(path);
            path += '/';
            path += target;
        }
    }
    Fail("cannot follow " + path, ELOOP);
}

// Through a duplicate of the descriptor, from where it stands: what was
// written to it before stays, and the caller's descriptor stays open.
void WriteThroughDescriptor(int number, std::string_view contents)
{
    FileDescriptor file(::fcntl(number, F_DUPFD_CLOEXEC, 3));
    if (file.Get() < 0) {
        Fail("cannot write to descriptor " + std::to_string(number));
    }
    WriteAll(file.Get(), contents);
    if (!file.Close()) {
        Fail("cannot write");
    }
}

// Another user's file or FIFO in a shared folder: the kernel would refuse to
// open it for a new file's contents, and a rename would bypass that.
void RefuseOtherUsersFile(const std::string& path, const struct stat& file)
{
    if ((S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode)) && !MayUse(file, FolderStat(path))) {
        const std::string what = S_ISFIFO(file.st_mode) ? " is a FIFO" : " is a file";
        throw WriteError("", path + what + " of another user in a folder that everyone may write to; it is not written",
                         0, Refusal::OtherUsersFile);
    }
}

void WriteInPlace(const std::string& path, std::string_view contents, int flags)
{
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags));
    if (file.Get() < 0) {
        Fail("cannot open");
    }
    WriteAll(file.Get(), contents);
    if (!file.Close()) {
        Fail("cannot write");
    }
}

// The temporary file's name: hidden, unique to this process and call, and no
// longer than a name may be however long the target's is.
std::string TemporaryName(const std::string& name, unsigned number)
{
    const std::string suffix = "." + std::to_string(::getpid()) + "." + std::to_string(number) + ".tmp";
    constexpr std::size_t LongestName = 255;
    std::string stem = name.substr(0, LongestName - 1 - suffix.size());
    return "." + stem + suffix;
}

// Why no file could be made in the folder. A folder the caller may not write
// to, or one on a read-only disk, is named as the cause.
[[noreturn]] void FailToCreateIn(const std::string& folder, int error)
{
    if (error == EACCES || error == EPERM || error == EROFS) {
        throw WriteError("cannot create a file in " + folder,
                         std::string(std::strerror(error)) + ": the folder " + folder + " cannot be written to", error,
                         Refusal::FolderNotWritable);
    }
    Fail("cannot create a file in " + folder, error);
}

// A new file beside the target, made with the final mode: the old file's,
// or for a new file the permissions a new file gets (the umask applies).
std::pair<std::string, int> CreateTemporaryBeside(const std::string& target, unsigned mode)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + TemporaryName(NameOf(target), counter++);
        const int fd = CreateRemembered(path, mode);
        if (fd >= 0) {
            return {path, fd};
        }
        if (errno != EEXIST) {
            FailToCreateIn(folder, errno);
        }
    }
    Fail("cannot create a file in " + folder, EEXIST);
}

// The replaced file's owner and group where the process may give them (root
// may; another user may keep a group of its own), then its exact mode, which
// the umask may have narrowed and a change of owner may have cleared the
// set-id bits of. All before the first byte is written.
void KeepOwnerAndMode(int fd, const struct stat& old, const std::string& temporary)
{
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        // Where neither may be given the file stays the writer's, as one it
        // made would be.
        [[maybe_unused]] const bool given =
            ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        Fail("cannot set the permissions of " + temporary);
    }
}

// Replaces the regular file (or makes it) by way of a temporary file.
void ReplaceFile(const std::string& target, const struct stat* old, std::string_view contents)
{
    auto [temporary, fd] = CreateTemporaryBeside(target, old != nullptr ? (old->st_mode & 0777) : 0666);
    FileDescriptor file(fd);
    try {
        if (old != nullptr) {
            KeepOwnerAndMode(file.Get(), *old, temporary);
        }
        WriteAll(file.Get(), contents);
        // The data must be on the disk before the rename makes it the file,
        // or a crash could leave an empty file under the old name.
        if (::fsync(file.Get()) != 0) {
            Fail("cannot write");
        }
        if (!file.Close()) {
            Fail("cannot write");
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            Fail("cannot replace " + target);
        }
        Forget(temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        Forget(temporary);
        throw;
    }
    // The rename itself lasts once the folder is on the disk; the new
    // contents are complete either way, so a failure here loses nothing.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view contents)
{
    if (path.empty()) {
        throw WriteError("", "no file name given");
    }
    if (path == "-") {
        WriteThroughDescriptor(STDOUT_FILENO, contents);
        return;
    }
    const Destination destination = FollowLinks(path);
    if (destination.descriptor) {
        if (destination.descriptor->process == ::getpid()) {
            WriteThroughDescriptor(destination.descriptor->number, contents);
        } else {
            // Another process's descriptor can only be opened again, as a
            // shell's redirection to it would.
            WriteInPlace(destination.path, contents, O_TRUNC);
        }
        return;
    }
    const std::string& target = destination.path;
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        ReplaceFile(target, nullptr, contents);
        return;
    }
    RefuseOtherUsersFile(target, old);
    if (!S_ISREG(old.st_mode)) {
        // No link may have taken the name since it was looked at.
        WriteInPlace(target, contents, O_TRUNC | O_NOFOLLOW);
        return;
    }
    if ((old.st_mode & 0222) == 0) {
        throw WriteError("", "the file is read-only", EACCES, Refusal::ReadOnlyFile);
    }
    ReplaceFile(target, &old, contents);
}

}  // namespace srcbeam::filewrite
