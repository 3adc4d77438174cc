#include "beamfile/beam_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "beamfile/sections.h"
#include "beamfile/separator_swap.h"
#include "filewrite/atomic_write.h"

namespace srcbeam::beamfile {
namespace {

// Far more than any beam file; it stops a device or a huge file from being
// read into memory by mistake.
constexpr std::streamsize LargestFile = 1 << 20;

}  // namespace

std::size_t LineOf(const BeamFile& file, std::string_view section, std::string_view key)
{
    const auto found = file.lines.find(std::string(section) + "/" + std::string(key));
    return found == file.lines.end() ? 0 : found->second;
}

void ConvertToSeparator(BeamFile& file, std::string_view separator)
{
    for (const Section& section : Sections) {
        for (const auto& [key, text] : section.entries(file)) {
            if (section.isNumber(key)) {
                section.set(file, key, SwapCharacters(text, file.decimalSeparator, separator));
            }
        }
    }
    file.decimalSeparator = std::string(separator);
}

BeamFile ReadBeamFile(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw BeamFileError("cannot open " + path + ": it is a folder");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw BeamFileError("cannot open " + path + ": " + std::generic_category().message(errno));
    }
    std::string content(static_cast<std::size_t>(LargestFile) + 1, '\0');
    in.read(content.data(), LargestFile + 1);
    if (in.bad()) {
        throw BeamFileError("cannot read " + path + ": " + std::generic_category().message(errno));
    }
    if (in.gcount() > LargestFile) {
        throw BeamFileError("cannot open " + path + ": too large for a beam file");
    }
    content.resize(static_cast<std::size_t>(in.gcount()));
    return ParseBeamFile(content, path);
}

void WriteBeamFile(const std::string& path, const BeamFile& file)
{
    const std::string failed = path.empty() ? "cannot save: " : "cannot save " + path + ": ";
    try {
        const std::string text = SerializeBeamFile(file);
        // A file that could not be opened again is no file saved.
        if (text.size() > static_cast<std::size_t>(LargestFile)) {
            throw BeamFileError("the file would be " + std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(LargestFile) + " a beam file may hold");
        }
        filewrite::WriteFileAtomically(path, text);
    } catch (const BeamFileError& error) {
        throw BeamFileError(failed + error.what());
    } catch (const filewrite::WriteError& error) {
        throw BeamFileError(failed + error.what());
    }
}

}  // namespace srcbeam::beamfile
