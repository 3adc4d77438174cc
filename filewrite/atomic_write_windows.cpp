#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "filewrite/atomic_write.h"

namespace srcbeam::filewrite {
namespace {

[[noreturn]] void Fail(const std::string& step)
{
    throw WriteError(step, std::system_category().message(static_cast<int>(::GetLastError())));
}

// Paths are UTF-8 in the program and UTF-16 for Windows.
std::filesystem::path PathOf(const std::string& utf8)
{
    return {std::u8string(utf8.begin(), utf8.end())};
}

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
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
    if (path.empty()) {
        throw WriteError("", "no file name given");
    }
    const std::filesystem::path target = std::filesystem::absolute(PathOf(path));
    const std::filesystem::path temporary = target.parent_path() / (L"." + target.filename().wstring() + L"." +
                                                                    std::to_wstring(::GetCurrentProcessId()) + L".tmp");
    Handle file(
        ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE) {
        Fail("cannot create a file in " + Utf8(target.parent_path()));
    }
    try {
        WriteAll(file.Get(), contents);
        // The data must be on the disk before the new file takes the name.
        if (!::FlushFileBuffers(file.Get())) {
            Fail("cannot write");
        }
        file.Close();
        if (!::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            Fail("cannot replace " + Utf8(target));
        }
    } catch (...) {
        ::DeleteFileW(temporary.c_str());
        throw;
    }
}

}  // namespace srcbeam::filewrite
