#pragma once
// A zip archive written in one go, for the Word document. The zip library
// (minizip) is loaded only when an archive is written, so a command that
// writes no Word document never loads it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace srcbeam::sheet {

struct ZipEntry {
    std::string name;  // path inside the archive
    std::string data;
};

// Whether the zip library can be loaded; the package only recommends it.
[[nodiscard]] bool ZipLibraryAvailable();

// Writes the entries, deflated, in order to a new file at path; an error
// message when the library cannot be loaded or the file cannot be written.
[[nodiscard]] std::optional<std::string> WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

}  // namespace srcbeam::sheet
