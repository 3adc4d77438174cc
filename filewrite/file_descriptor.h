#pragma once

#include <unistd.h>

#include <utility>

namespace srcbeam::filewrite {

// Closes a POSIX descriptor once, on every path out. Close() is for the
// writer that must hear the last write errors some file systems (NFS) only
// report when the file is closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int Get() const { return fd_; }
    [[nodiscard]] bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

}  // namespace srcbeam::filewrite
