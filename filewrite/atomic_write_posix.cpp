#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "filewrite/atomic_write.h"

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

// Closes a descriptor once, on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int Get() const { return fd_; }
    // Closing reports the last write errors of some file systems (NFS).
    void Close()
    {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) {
            Fail("cannot write");
        }
    }

private:
    int fd_;
};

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

// The rule of fs.protected_symlinks: in a sticky folder anyone may write to,
// a link is followed only when it belongs to the follower or to the folder's
// owner; elsewhere always.
bool MayFollow(const struct stat& link, const struct stat& folder)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The file a path names once the links in its last part are followed, each
// under the rule above. Links in the folders on the way are the kernel's to
// follow, under the same rule, when the file is opened or renamed. A link to a
// file that does not exist names that file: it is created, as open() would.
std::string FollowLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            return path;
        }
        const std::string folder = FolderOf(path);
        struct stat folderStat {};
        if (::stat(folder.c_str(), &folderStat) != 0) {
            Fail("cannot look at " + folder);
        }
        if (!MayFollow(link, folderStat)) {
            throw WriteError("", path +
                                     " is a symbolic link of another user in a folder that everyone may write to; "
                                     "it is not followed");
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
            path = folder;
            path += '/';
            path += target;
        }
    }
    Fail("cannot follow " + path, ELOOP);
}

void WriteInPlace(const std::string& path, std::string_view contents)
{
    // No link may have taken the name since it was looked at.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0) {
        Fail("cannot open");
    }
    WriteAll(file.Get(), contents);
    file.Close();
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

// A new file beside the target, created with the permissions a new file gets
// (the umask applies).
std::pair<std::string, int> CreateTemporaryBeside(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + TemporaryName(NameOf(target), counter++);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return {path, fd};
        }
        if (errno != EEXIST) {
            Fail("cannot create a file in " + folder);
        }
    }
    Fail("cannot create a file in " + folder, EEXIST);
}

// The replaced file's owner and group where the process may give them (root
// may; another user may keep a group of its own), then its mode, which a
// change of owner may have cleared the set-id bits of.
void KeepOwnerAndMode(int fd, const struct stat& old, const std::string& temporary)
{
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        Fail("cannot set the permissions of " + temporary);
    }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view contents)
{
    if (path.empty()) {
        throw WriteError("", "no file name given");
    }
    const std::string target = FollowLinks(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        WriteInPlace(target, contents);
        return;
    }

    auto [temporary, fd] = CreateTemporaryBeside(target);
    Descriptor file(fd);
    try {
        WriteAll(file.Get(), contents);
        if (exists) {
            KeepOwnerAndMode(file.Get(), old, temporary);
        }
        // The data must be on the disk before the rename makes it the file,
        // or a crash could leave an empty file under the old name.
        if (::fsync(file.Get()) != 0) {
            Fail("cannot write");
        }
        file.Close();
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            Fail("cannot replace " + target);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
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

}  // namespace srcbeam::filewrite
