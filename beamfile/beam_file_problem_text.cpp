/*
 * Builds the English message for a BeamFileProblem, which BeamFileError uses as its what().
 * EnglishText picks the route by kind: failures to open or read are worded on the spot, failures
 * to save go through SaveText, and problems with the contents go through ContentText and get the
 * file name in front, with the line where one applies. The helpers return fragments without a
 * final full stop, so that they can be joined into one sentence.
 */
#include <string_view>

#include "beamfile/beam_file.h"

namespace srcbeam::beamfile {
namespace {

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::string ExpectedText(ExpectedValue expected)
{
    switch (expected) {
        case ExpectedValue::Text:
            return "a text in quotes";
        case ExpectedValue::WholeNumber:
            return "a whole number";
        case ExpectedValue::ObjectOfTexts:
            return "an object of texts";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, the compiler
    // can warn when a new enumerator has no words here.
    return {};
}

std::string FoundText(const BeamFileProblem& problem)
{
    switch (problem.foundValue) {
        case FoundValue::Text:
            return "a text";
        case FoundValue::Number:
            return "the number " + problem.found;
        case FoundValue::Object:
            return "an object";
        case FoundValue::List:
            return "a list";
        case FoundValue::Null:
            return "null";
        case FoundValue::True:
            return "true";
        case FoundValue::False:
            return "false";
        case FoundValue::Binary:
            return "binary data";
    }
    return {};
}

// Starts with a blank so that it can follow a key directly, and is empty for a key at the top of
// the file: "h" is given twice in "inputs", but "inputs" is given twice.
std::string InSection(const BeamFileProblem& problem)
{
    return problem.section.empty() ? std::string() : " in " + Quoted(problem.section);
}

// Inside a section each value must be a text, so problem.expected is consulted only for keys at
// the top of the file. An unquoted 600 for h gives: the value of "h" in "inputs" must be a text in
// quotes, not the number 600.
std::string WrongTypeText(const BeamFileProblem& problem)
{
    if (!problem.section.empty()) {
        return "the value of " + Quoted(problem.key) + InSection(problem) + " must be a text in quotes, not " +
               FoundText(problem);
    }
    const std::string text =
        Quoted(problem.key) + " must be " + ExpectedText(problem.expected) + ", not " + FoundText(problem);
    // A "format" of the wrong type means that the file is of another kind altogether, so the
    // message says that first. A key named "format" inside a section has already returned above
    // and does not get these words.
    return problem.key == "format" ? "not a srcbeam beam file: " + text : text;
}

// What is wrong with what the file holds, after the file and line.
std::string ContentText(const BeamFileProblem& problem)
{
    switch (problem.kind) {
        case FileProblemKind::Empty:
            return "the file is empty";
        case FileProblemKind::NotJson:
            return "not valid JSON: " + problem.reason;
        case FileProblemKind::NotAnObject:
            return "not a srcbeam beam file: it holds no JSON object";
        case FileProblemKind::FormatMissing:
            return "not a srcbeam beam file: \"format\" is missing";
        case FileProblemKind::OtherFormat:
            return "not a srcbeam beam file: \"format\" is " + Quoted(problem.found) + ", not " + Quoted(FormatName);
        case FileProblemKind::VersionMissing:
            return "\"version\" is missing";
        case FileProblemKind::VersionNotWhole:
            return "\"version\" must be a whole number from 1, not " + problem.found;
        case FileProblemKind::NewerVersion:
            return "the file is of version " + problem.found + ", written by a newer srcbeam; this one reads version " +
                   std::to_string(FormatVersion);
        case FileProblemKind::SeparatorMissing:
            return "\"decimal-separator\" is missing";
        case FileProblemKind::SeparatorNotOneCharacter:
            return "\"decimal-separator\" must be one character, not " + Quoted(problem.found);
        case FileProblemKind::SeparatorAmbiguous:
            return "\"decimal-separator\" cannot be " + Quoted(problem.found) +
                   ": a digit, sign, exponent letter, blank or control character would make numbers ambiguous";
        case FileProblemKind::RepeatedKey:
            return Quoted(problem.key) + " is given twice" + InSection(problem);
        case FileProblemKind::UnknownKey:
            return "unknown key " + Quoted(problem.key) + InSection(problem);
        case FileProblemKind::WrongType:
            return WrongTypeText(problem);
        case FileProblemKind::SectionWithDimension:
            return "'section' and '" + problem.key + "' cannot both be given: the section sets hs, bs, tw and tf";
        case FileProblemKind::UnknownSection:
            // The section table's words are used whole, as they already say what is wrong.
            return problem.reason;
        // The kinds for opening, reading and saving are worded by EnglishText without coming here.
        // A new kind of content problem needs its own case, or its message would end after the
        // file name and colon.
        default:
            return {};
    }
}

// What stopped a save, after "cannot save …: " when saving.
std::string SaveText(const BeamFileProblem& problem)
{
    switch (problem.kind) {
        case FileProblemKind::NotUtf8:
            return "the text of " + Quoted(problem.key) + InSection(problem) +
                   " is not valid UTF-8 and cannot be saved";
        case FileProblemKind::ReadOnlyFile:
            return "the file is read-only";
        case FileProblemKind::TooLargeToSave:
            return "the file would be " + std::to_string(problem.size) + " bytes, more than the " +
                   std::to_string(LargestFileSize) + " a beam file may hold";
        // CannotWrite comes here, with the writer's words that WriteBeamFile stored in reason.
        default:
            return problem.reason;
    }
}

}  // namespace

std::string EnglishText(const BeamFileProblem& problem)
{
    switch (problem.kind) {
        case FileProblemKind::IsFolder:
            return "cannot open " + problem.file + ": it is a folder";
        case FileProblemKind::NotRegularFile:
            return "cannot open " + problem.file + ": it is not a regular file";
        case FileProblemKind::CannotOpen:
            return "cannot open " + problem.file + ": " + problem.reason;
        case FileProblemKind::CannotRead:
            return "cannot read " + problem.file + ": " + problem.reason;
        case FileProblemKind::TooLarge:
            return "cannot open " + problem.file + ": too large for a beam file";
        // Found once the file has been read, so named without a line.
        case FileProblemKind::SectionWithDimension:
        case FileProblemKind::UnknownSection:
            return problem.file + ": " + ContentText(problem);
        case FileProblemKind::NotUtf8:
        case FileProblemKind::TooLargeToSave:
        case FileProblemKind::ReadOnlyFile:
        case FileProblemKind::CannotWrite:
            // SerializeBeamFile can also be called without saving to a file. The problem then
            // stands alone, while WriteBeamFile sets saving, which puts "cannot save" and the path
            // in front.
            if (!problem.saving) {
                return SaveText(problem);
            }
            return (problem.file.empty() ? "cannot save: " : "cannot save " + problem.file + ": ") + SaveText(problem);
        default:
            return problem.file + (problem.line != 0 ? ", line " + std::to_string(problem.line) : std::string()) +
                   ": " + ContentText(problem);
    }
}

}  // namespace srcbeam::beamfile
