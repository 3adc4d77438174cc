#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

#include "filewrite/temporary_files.h"

namespace srcbeam::filewrite {
namespace {

// Fixed storage the handler can read without allocating or locking: a slot
// is claimed by one writer, filled, then published; the handler reads only
// published slots.
enum SlotState : int { Free, Claimed, Published };

struct Slot {
    std::atomic<int> state{Free};
    std::array<char, PATH_MAX> path{};
};

// Enough for every thread of a batch writing at once; a write beyond them
// still works, only unprotected against an interrupt.
constexpr std::size_t SlotCount = 64;
std::array<Slot, SlotCount> slots;

constexpr std::array<int, 3> CleanedSignals = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls: unlink, sigaction, raise. The signal is
// blocked while its handler runs, so the raise takes effect, with the default
// action, as the handler returns.
void RemoveAndEnd(int signal)
{
    const int saved = errno;
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == Published) {
            ::unlink(slot.path.data());
        }
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
    errno = saved;
}

void InstallHandlers()
{
    for (const int signal : CleanedSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction handler {};
        handler.sa_handler = RemoveAndEnd;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

// The three signals held back for as long as it lives.
class HeldSignals {
public:
    HeldSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : CleanedSignals) {
            sigaddset(&held, signal);
        }
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t previous_{};
};

void Remember(const std::string& path)
{
    if (path.size() >= PATH_MAX) {
        return;
    }
    for (Slot& slot : slots) {
        int expected = Free;
        if (slot.state.compare_exchange_strong(expected, Claimed, std::memory_order_acquire)) {
            std::memcpy(slot.path.data(), path.c_str(), path.size() + 1);
            slot.state.store(Published, std::memory_order_release);
            return;
        }
    }
}

}  // namespace

int CreateRemembered(const std::string& path, unsigned mode)
{
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    const HeldSignals held;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) {
        const int saved = errno;
        Remember(path);
        errno = saved;
    }
    return fd;
}

void Forget(const std::string& path)
{
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == Published && path == slot.path.data()) {
            int expected = Published;
            if (slot.state.compare_exchange_strong(expected, Claimed, std::memory_order_acquire)) {
                slot.state.store(Free, std::memory_order_release);
                return;
            }
        }
    }
}

}  // namespace srcbeam::filewrite
