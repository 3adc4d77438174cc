#pragma once
// The objects of a beam file that hold texts, each keyed by its own table.
// Reading, writing and the separator conversion all go through this list.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "beamfile/beam_file.h"
#include "sections/section_inputs.h"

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
    if (key == sections::SectionKey) {
        file.section = std::move(text);
        return true;
    }
    const auto input = FindInput(key);
    if (input) {
        file.inputs.Set(*input, std::move(text));
    }
    return input.has_value();
}

inline std::vector<std::pair<std::string_view, std::string>> InputEntries(const BeamFile& file)
{
    std::vector<std::pair<std::string_view, std::string>> entries;
    if (file.section) {
        entries.emplace_back(sections::SectionKey, *file.section);
    }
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

inline bool SetCheck(BeamFile& file, std::string_view key, std::string text)
{
    const auto input = FindCheckInput(key);
    if (input) {
        file.check.Set(*input, std::move(text));
    }
    return input.has_value();
}

inline std::vector<std::pair<std::string_view, std::string>> CheckEntries(const BeamFile& file)
{
    std::vector<std::pair<std::string_view, std::string>> entries;
    for (const CheckInputInfo& info : CheckInputTable) {
        if (const auto& text = file.check.Given(info.input)) {
            entries.emplace_back(info.key, *text);
        }
    }
    return entries;
}

// Every check input but the environment class is a number.
inline bool IsNumericCheck(std::string_view key)
{
    const auto input = FindCheckInput(key);
    return input && *input != CheckInput::Environment;
}

inline bool SetTitle(BeamFile& file, std::string_view key, std::string text)
{
    const auto field = FindTitleField(key);
    if (field) {
        file.title.Set(*field, std::move(text));
    }
    return field.has_value();
}

inline std::vector<std::pair<std::string_view, std::string>> TitleEntries(const BeamFile& file)
{
    std::vector<std::pair<std::string_view, std::string>> entries;
    for (const TitleFieldInfo& info : TitleFieldTable) {
        if (!file.title.Text(info.field).empty()) {
            entries.emplace_back(info.key, file.title.Text(info.field));
        }
    }
    return entries;
}

inline bool IsNever(std::string_view /*key*/)
{
    return false;
}

}  // namespace detail

inline constexpr std::array Sections{
    Section{"inputs", detail::SetInput, detail::InputEntries, detail::IsNumericInput},
    Section{"check", detail::SetCheck, detail::CheckEntries, detail::IsNumericCheck},
    Section{"title", detail::SetTitle, detail::TitleEntries, detail::IsNever},
};

}  // namespace srcbeam::beamfile
