#pragma once
// Why a beam file cannot be read or written, as facts: what kind of problem,
// where in the file, the key concerned and the text found there. The command
// words it in English (EnglishText), the windows and the browser page in
// Chinese (ChineseText); none of them takes the words apart again.

#include <cstddef>
#include <string>

namespace srcbeam::beamfile {

enum class FileProblemKind {
    // The file itself (reason: the system's words, error: its errno).
    IsFolder,
    NotRegularFile,  // a FIFO or device, where only a file will do
    CannotOpen,
    CannotRead,
    TooLarge,
    // What the file holds.
    Empty,
    NotJson,  // reason: the JSON library's words
    NotAnObject,
    FormatMissing,
    OtherFormat,  // found: the "format" text
    VersionMissing,
    VersionNotWhole,  // found: the number as written
    NewerVersion,     // found: the version as written
    SeparatorMissing,
    SeparatorNotOneCharacter,  // found: the separator text
    SeparatorAmbiguous,        // found: the separator text
    RepeatedKey,
    UnknownKey,
    WrongType,  // expected and foundValue say what
    // The standard section among the inputs.
    SectionWithDimension,  // key: the dimension also given
    UnknownSection,        // reason and chineseReason: the section table's words
    // Saving (file: where to; empty for a text made without saving it).
    NotUtf8,
    TooLargeToSave,  // size: the bytes the file would take
    ReadOnlyFile,    // the mode bits let nobody write it
    CannotWrite,     // reason: the writer's words
};

// What a key takes.
enum class ExpectedValue { Text, WholeNumber, ObjectOfTexts };

// What stands in the file where another kind of value belongs.
enum class FoundValue { Text, Number, Object, List, Null, True, False, Binary };

struct BeamFileProblem {
    FileProblemKind kind = FileProblemKind::Empty;
    std::string file;      // the file as named to the reader or writer
    std::size_t line = 0;  // 0 when the problem has no one place in the file
    std::string section;   // "inputs", "check" or "title" when the key stands in one
    std::string key;       // the key concerned, as found in the file
    std::string found;     // the text found: a format, version or separator, a number
    ExpectedValue expected = ExpectedValue::Text;
    FoundValue foundValue = FoundValue::Text;
    std::string reason;         // the system's, JSON library's or section table's words
    std::string chineseReason;  // the section table's words in Chinese
    int error = 0;              // the system's error number, where it gave one
    std::size_t size = 0;       // for TooLargeToSave
    bool saving = false;        // raised while saving, to file
};

// The problem in English, as the command prints it.
[[nodiscard]] std::string EnglishText(const BeamFileProblem& problem);

// The problem in Chinese, as the windows and the browser page show it.
[[nodiscard]] std::string ChineseText(const BeamFileProblem& problem);

}  // namespace srcbeam::beamfile
