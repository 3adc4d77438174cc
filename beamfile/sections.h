#pragma once
// The objects of a beam file that hold texts, each keyed by its own table.
// Reading, writing and the separator conversion all go through this list.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "beamfile/beam_file.h"

namespace srcbeam::beamfile {

struct Section {
    std::string_view name;
    // Stores a text; false when the key is not one of the section's.
    bool (*set)(BeamFile& file, std::string_view key, std::string text);
    // The texts held, in table order.
    std::vector<std::pair<std::string_view, std::string>> (*entries)(const BeamFile& file);
    // Whether the key's text is read as a number, with the decimal separator.
    bool (*isNumber)(std::string_view key);
};

namespace detail {

inline bool SetInput(BeamFile& file, std::string_view key, std::string text)
{
    const auto input = FindInput(key);
    if (input) {
        file.inputs.Set(*input, std::move(text));
    }
    return input.has_value();
}

inline std::vector<std::pair<std::string_view, std::string>> InputEntries(const BeamFile& file)
{
    std::vector<std::pair<std::string_view, std::string>> entries;
    for (const InputInfo& info : InputTable) {
        if (const auto& text = file.inputs.Given(info.input)) {
            entries.emplace_back(info.key, *text);
        }
    }
    return entries;
}

inline bool IsNumericInput(std::string_view key)
{
    const auto input = FindInput(key);
    return input && Describe(*input).kind == InputKind::Number;
}

}  // namespace detail

inline constexpr std::array Sections{
    Section{"inputs", detail::SetInput, detail::InputEntries, detail::IsNumericInput},
};

}  // namespace srcbeam::beamfile
