// Loaded with LD_PRELOAD into the command under test. At the first write()
// into a temporary file (a name ending in .tmp) it notes the file's mode in
// SRCBEAM_TEMPORARY_MODE_LOG, which shows whether the new contents were ever
// open to more users than the final file, and then, when
// SRCBEAM_TEMPORARY_SIGNAL names a signal number, sends the process that
// signal: an interrupt arriving exactly while a file is being written.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

bool IsTemporary(int fd)
{
    std::array<char, 64> link{};
    std::snprintf(link.data(), link.size(), "/proc/self/fd/%d", fd);
    std::array<char, 4096> name{};
    const ssize_t length = ::readlink(link.data(), name.data(), name.size() - 1);
    return length > 0 && std::string_view(name.data(), static_cast<std::size_t>(length)).ends_with(".tmp");
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto real_write = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    if (fd > 2 && IsTemporary(fd)) {
        struct stat info {};
        if (const char* log = std::getenv("SRCBEAM_TEMPORARY_MODE_LOG"); log != nullptr && ::fstat(fd, &info) == 0) {
            const int out = ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
            std::array<char, 32> line{};
            const int size = std::snprintf(line.data(), line.size(), "%o\n", info.st_mode & 07777U);
            (void)real_write(out, line.data(), static_cast<size_t>(size));
            ::close(out);
        }
        if (const char* signal = std::getenv("SRCBEAM_TEMPORARY_SIGNAL"); signal != nullptr) {
            ::kill(::getpid(), std::atoi(signal));
        }
    }
    return real_write(fd, buffer, count);
}
