/*
 * Gives each test process its own folder under the temporary folder, keyed by process id, and
 * reads and writes whole files as raw bytes.
 */
#include "tests/scratch_files.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace srcbeam::test {

namespace fs = std::filesystem;

fs::path ScratchFolders::Root() const
{
    return fs::temp_directory_path() / (prefix_ + "-" + std::to_string(::getpid()));
}

fs::path ScratchFolders::Scratch(const std::string& name) const
{
    fs::path dir = Root() / name;
    // Removed first because create_directories keeps an existing folder together with what an
    // earlier case left in it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsRoot()
{
    return ::geteuid() == 0;
}

}  // namespace srcbeam::test
