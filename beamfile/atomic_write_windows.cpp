#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "beamfile/atomic_write.h"

namespace srcbeam::beamfile {
namespace {

[[noreturn]] void Fail(const std::string& what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    [[nodiscard]] HANDLE Get() const { return handle_; }
    void Close()
    {
        const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        if (!::CloseHandle(handle)) {
            Fail("cannot write");
        }
    }

private:
    HANDLE handle_;
};

void WriteAll(HANDLE file, std::string_view contents)
{
    while (!contents.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1U << 30U));
        DWORD written = 0;
        if (!::WriteFile(file, contents.data(), chunk, &written, nullptr)) {
            Fail("cannot write");
        }
        contents.remove_prefix(written);
    }
}

}  // namespace

// The same contract as on POSIX systems: the contents go to a new file in the
// same folder, flushed to the disk, which then replaces the old file in one
// step (MoveFileEx with write-through).
void WriteFileAtomically(const std::string& path, std::string_view contents)
{
    const std::filesystem::path target = std::filesystem::absolute(std::filesystem::u8path(path));
    const std::filesystem::path temporary =
        target.parent_path() / (L"." + target.filename().wstring() + L"." + std::to_wstring(::GetCurrentProcessId()) +
                                L".tmp");
    Handle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        Fail("cannot create a file in " + target.parent_path().u8string());
    }
    try {
        WriteAll(file.Get(), contents);
        // The data must be on the disk before the new file takes the name.
        if (!::FlushFileBuffers(file.Get())) {
            Fail("cannot write");
        }
        file.Close();
        if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            Fail("cannot replace " + target.u8string());
        }
    } catch (...) {
        ::DeleteFileW(temporary.c_str());
        throw;
    }
}

}  // namespace srcbeam::beamfile
