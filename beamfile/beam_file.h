#pragma once
// The beam file: the texts of every field as they were typed, so that opening
// it anywhere reproduces the same results bit for bit. JSON, UTF-8, keyed with
// the command's keys:
//
//   {"format": "srcbeam-beam", "version": 1, "decimal-separator": ".",
//    "inputs": {"h": "600", ...}, "check": {"design-moment": "500", ...},
//    "title": {"project": "...", ...}}
//
// Texts, not numbers: a number read back from JSON would be re-rounded and
// re-formatted, and the calculation rounds the typed decimal text itself.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "beamfile/beam_file_problem.h"
#include "calc/design_checks.h"
#include "calc/input_texts.h"
#include "calc/title_block.h"

namespace srcbeam::beamfile {

inline constexpr std::string_view FormatName = "srcbeam-beam";
inline constexpr unsigned FormatVersion = 1;
inline constexpr std::string_view FileSuffix = ".srcbeam";
// Far more than any beam file; it stops a device or a huge file from being
// read into memory by mistake.
inline constexpr std::size_t LargestFileSize = std::size_t{1} << 20U;

struct BeamFile {
    // The separator the numeric texts were typed with.
    std::string decimalSeparator = ".";
    InputTexts inputs;
    // "section" among the inputs: a standard section, which sets hs, bs, tw
    // and tf where the file is used.
    std::optional<std::string> section;
    // The design actions and limits of the checks.
    CheckTexts check;
    // The title block of the calculation sheet; an empty text is not saved.
    TitleBlock title;
    // Where each text stood in the file read, by "section/key" ("check/
    // environment"), so that a text the calculation cannot use is reported
    // with its line. Not saved.
    std::map<std::string, std::size_t, std::less<>> lines;
};

// The line of a text in the file it was read from, or 0.
[[nodiscard]] std::size_t LineOf(const BeamFile& file, std::string_view section, std::string_view key);

// A file that cannot be read or written. what() is the problem in English,
// naming the file and, for a file that cannot be used, the line and what is
// wrong with it; problem() the facts, for words of another language.
class BeamFileError : public std::runtime_error {
public:
    explicit BeamFileError(BeamFileProblem problem)
        : std::runtime_error(EnglishText(problem)), problem_(std::move(problem))
    {
    }
    [[nodiscard]] const BeamFileProblem& problem() const noexcept { return problem_; }

private:
    BeamFileProblem problem_;
};

// The contents of a beam file; fileName only names it in messages. Raises
// BeamFileError.
[[nodiscard]] BeamFile ParseBeamFile(std::string_view content, std::string_view fileName);

// The text of a beam file. Raises BeamFileError when a text is not valid
// UTF-8, which JSON cannot carry.
[[nodiscard]] std::string SerializeBeamFile(const BeamFile& file);

// The numeric texts rewritten for another decimal separator. Only the
// separator characters change: the file's separator becomes the new one and
// the new one, which was no separator where the texts were typed, becomes the
// old one, so every text is a number of the same digits, or not a number,
// exactly as before.
void ConvertToSeparator(BeamFile& file, std::string_view separator);

// What a reader takes: the command reads a pipe as well (--input <(...));
// the windows take regular files only, since opening a FIFO would wait, with
// the windows unpainted, for a writer that may never come.
enum class Accept { AnyFile, RegularFileOnly };

// Reads and parses a file. Raises BeamFileError.
[[nodiscard]] BeamFile ReadBeamFile(const std::string& path, Accept accept = Accept::AnyFile);

// Writes the file atomically: a failed write leaves the old file as it was.
// Raises BeamFileError.
void WriteBeamFile(const std::string& path, const BeamFile& file);

}  // namespace srcbeam::beamfile
