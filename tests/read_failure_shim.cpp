// Loaded with LD_PRELOAD into the command under test: read() on standard
// input fails with EIO once SRCBEAM_READ_FAIL_AFTER bytes have been read, as a
// failing disk or a dropped network mount would.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

std::size_t FailAfter()
{
    const char* text = std::getenv("SRCBEAM_READ_FAIL_AFTER");
    return text == nullptr ? 0 : std::strtoull(text, nullptr, 10);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    static const auto real_read = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    static const std::size_t fail_after = FailAfter();
    static std::size_t delivered = 0;
    if (fd != 0) {
        return real_read(fd, buffer, count);
    }
    if (delivered >= fail_after) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = real_read(fd, buffer, std::min(count, fail_after - delivered));
    if (got > 0) {
        delivered += static_cast<std::size_t>(got);
    }
    return got;
}
