/*
 * Replaces a standard section's name by the dimensions it stands for. The dimension fields are
 * checked before the lookup, so a file that gives one of them and also an unknown name is reported
 * for the dimension.
 */
#include "beamfile/section_key.h"

#include <string>

#include "sections/designation.h"
#include "sections/section_inputs.h"

namespace srcbeam::beamfile {

void ExpandSection(BeamFile& file, std::string_view fileName)
{
    if (!file.section) {
        return;
    }
    for (const Input input : sections::SectionInputs) {
        // A file saved from the windows holds the empty fields too.
        if (const auto& text = file.inputs.Given(input); text && !text->empty()) {
            BeamFileProblem problem;
            problem.kind = FileProblemKind::SectionWithDimension;
            problem.file = fileName;
            problem.section = "inputs";
            problem.key = Describe(input).key;
            problem.line = LineOf(file, problem.section, problem.key);
            throw BeamFileError(std::move(problem));
        }
    }
    // A SectionError leaves here as a BeamFileError with the key's line and both reasons.
    try {
        sections::SetSectionInputs(file.inputs, sections::FindSection(*file.section));
    } catch (const sections::SectionError& error) {
        BeamFileProblem problem;
        problem.kind = FileProblemKind::UnknownSection;
        problem.file = fileName;
        problem.section = "inputs";
        problem.key = sections::SectionKey;
        problem.found = *file.section;
        problem.line = LineOf(file, problem.section, problem.key);
        problem.reason = error.what();
        problem.chineseReason = error.Chinese();
        throw BeamFileError(std::move(problem));
    }
    // Cleared once the fields are set: with the name still there, a second call would find them
    // filled and throw SectionWithDimension.
    file.section.reset();
}

}  // namespace srcbeam::beamfile
