#include <nlohmann/json.hpp>

#include "beamfile/beam_file.h"
#include "beamfile/sections.h"
#include "calc/decimal_separator.h"

namespace srcbeam::beamfile {

std::string SerializeBeamFile(const BeamFile& file)
{
    // Keys in the order of the tables, so a file reads like the windows.
    nlohmann::ordered_json json;
    json["format"] = FormatName;
    json["version"] = FormatVersion;
    json["decimal-separator"] = file.decimalSeparator;
    for (const Section& section : Sections) {
        nlohmann::ordered_json texts = nlohmann::ordered_json::object();
        for (auto& [key, text] : section.entries(file)) {
            if (!IsUtf8(text)) {
                BeamFileProblem problem;
                problem.kind = FileProblemKind::NotUtf8;
                problem.section = section.name;
                problem.key = key;
                throw BeamFileError(std::move(problem));
            }
            texts[std::string(key)] = std::move(text);
        }
        json[std::string(section.name)] = std::move(texts);
    }
    // Chinese texts stay readable in the file rather than \u escapes.
    return json.dump(2, ' ', false) + "\n";
}

}  // namespace srcbeam::beamfile
