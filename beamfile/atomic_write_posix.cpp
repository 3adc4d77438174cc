#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "beamfile/atomic_write.h"

namespace srcbeam::beamfile {
namespace {

[[noreturn]] void Fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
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

void WriteInPlace(const std::string& path, std::string_view contents)
{
    Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.Get() < 0) {
        Fail("cannot open");
    }
    WriteAll(file.Get(), contents);
    file.Close();
}

// A new file beside the target, created with the permissions a new file gets
// (the umask applies), its name unique to this process and call.
std::pair<std::string, int> CreateTemporaryBeside(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                 std::to_string(counter++) + ".tmp";
        const std::string path = (folder / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return {path, fd};
        }
        if (errno != EEXIST) {
            Fail("cannot create a file in " + (folder.empty() ? std::string(".") : folder.string()));
        }
    }
    Fail("cannot create a file in " + folder.string());
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view contents)
{
    std::filesystem::path target = std::filesystem::absolute(path);
    std::error_code ignored;
    if (std::filesystem::is_symlink(target, ignored)) {
        target = std::filesystem::weakly_canonical(target);
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        WriteInPlace(target.string(), contents);
        return;
    }

    auto [temporary, fd] = CreateTemporaryBeside(target);
    Descriptor file(fd);
    try {
        WriteAll(file.Get(), contents);
        // A replaced file keeps who may read it.
        if (exists && ::fchmod(file.Get(), old.st_mode & 07777) != 0) {
            Fail("cannot set the permissions of " + temporary);
        }
        // The data must be on the disk before the rename makes it the file,
        // or a crash could leave an empty file under the old name.
        if (::fsync(file.Get()) != 0) {
            Fail("cannot write");
        }
        file.Close();
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            Fail("cannot replace " + target.string());
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // The rename itself lasts once the folder is on the disk; the new
    // contents are complete either way, so a failure here loses nothing.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace srcbeam::beamfile
