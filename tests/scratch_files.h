#pragma once
// Files for the tests that run the command on real files: a folder of the
// test's own under the temporary folder, and whole files read and written.

#include <filesystem>
#include <string>
#include <utility>

namespace srcbeam::test {

// PREFIX-PID under the temporary folder, with a fresh folder in it for each
// case that asks for one.
class ScratchFolders {
public:
    explicit ScratchFolders(std::string prefix) : prefix_(std::move(prefix)) {}
    [[nodiscard]] std::filesystem::path Root() const;
    // Emptied each time it is asked for.
    [[nodiscard]] std::filesystem::path Scratch(const std::string& name) const;

private:
    std::string prefix_;
};

void WriteText(const std::filesystem::path& path, const std::string& text);
[[nodiscard]] std::string ReadText(const std::filesystem::path& path);
[[nodiscard]] bool IsRoot();

}  // namespace srcbeam::test
