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
            throw BeamFileError(std::string(fileName) + ": 'section' and '" + std::string(Describe(input).key) +
                                "' cannot both be given: the section sets hs, bs, tw and tf");
        }
    }
    try {
        sections::SetSectionInputs(file.inputs, sections::FindSection(*file.section));
    } catch (const sections::SectionError& error) {
        throw BeamFileError(std::string(fileName) + ": " + error.what());
    }
    file.section.reset();
}

}  // namespace srcbeam::beamfile
