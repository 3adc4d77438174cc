/*
 * Loads a beam file from disk into a BeamFile, saves one back, and rewrites its numeric texts for
 * another decimal separator. Reading refuses unsuitable paths, loads a bounded number of bytes and
 * passes them to ParseBeamFile. Saving serializes first and starts to write only once the text is
 * known to fit. Problems found here or reported by the writer end as a BeamFileError.
 */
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

constexpr auto LargestFile = static_cast<std::streamsize>(LargestFileSize);

[[noreturn]] void Refuse(FileProblemKind kind, const std::string& path, int error = 0)
{
    BeamFileProblem problem;
    problem.kind = kind;
    problem.file = path;
    if (error != 0) {
        problem.error = error;
        problem.reason = std::generic_category().message(error);
    }
    throw BeamFileError(std::move(problem));
}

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
    // Changed only after the loop: each swap above needs the old separator, and with both equal no
    // text would change.
    file.decimalSeparator = std::string(separator);
}

BeamFile ReadBeamFile(const std::string& path, Accept accept)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) {
        Refuse(FileProblemKind::IsFolder, path);
    }
    // A missing path passes both checks, since exists() is false for it, and is reported as
    // CannotOpen below.
    if (accept == Accept::RegularFileOnly && std::filesystem::exists(status) &&
        !std::filesystem::is_regular_file(status)) {
        Refuse(FileProblemKind::NotRegularFile, path);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Refuse(FileProblemKind::CannotOpen, path, errno);
    }
    // One byte beyond the limit tells a file of exactly 1048576 bytes, which is accepted, from a
    // larger one, without asking for a size, which a pipe does not have.
    std::string content(static_cast<std::size_t>(LargestFile) + 1, '\0');
    in.read(content.data(), LargestFile + 1);
    // A file shorter than the buffer sets eofbit and failbit, not badbit, so the usual short read
    // is no error.
    if (in.bad()) {
        Refuse(FileProblemKind::CannotRead, path, errno);
    }
    if (in.gcount() > LargestFile) {
        Refuse(FileProblemKind::TooLarge, path);
    }
    content.resize(static_cast<std::size_t>(in.gcount()));
    return ParseBeamFile(content, path);
}

void WriteBeamFile(const std::string& path, const BeamFile& file)
{
    // Filled by whichever step fails, then thrown from the one place at the end, which adds the
    // path and marks it as a save.
    BeamFileProblem problem;
    try {
        const std::string text = SerializeBeamFile(file);
        // A file that could not be opened again is no file saved.
        if (text.size() > LargestFileSize) {
            problem.kind = FileProblemKind::TooLargeToSave;
            problem.size = text.size();
        } else {
            filewrite::WriteFileAtomically(path, text);
            return;
        }
    } catch (const BeamFileError& error) {
        problem = error.problem();
    } catch (const filewrite::WriteError& error) {
        problem.kind = error.Why() == filewrite::Refusal::ReadOnlyFile ? FileProblemKind::ReadOnlyFile
                                                                       : FileProblemKind::CannotWrite;
        problem.reason = error.what();
        problem.error = error.Code();
    }
    problem.file = path;
    problem.saving = true;
    throw BeamFileError(std::move(problem));
}

}  // namespace srcbeam::beamfile
