#pragma once
// A standard section as beam inputs: the section sets hs, bs, tw and tf to
// the standard's values, and a beam whose four dimensions are exactly a
// section's is named by it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/input_texts.h"
#include "sections/steel_sections.h"

namespace srcbeam::sections {

// The key of a section in the command, a CSV column and a beam file.
inline constexpr std::string_view SectionKey = "section";

// The inputs a section sets, in the order of a designation (h, b, tw, tf).
inline constexpr std::array<Input, DimensionCount> SectionInputs{Input::SteelDepth, Input::FlangeWidth,
                                                                 Input::WebThickness, Input::FlangeThickness};

// A standard's text ("151.5") written with the current decimal separator.
[[nodiscard]] std::string LocalText(std::string_view standardText);

// Sets hs, bs, tw and tf to the section's values, as typed in the current
// decimal separator.
void SetSectionInputs(InputTexts& inputs, const SteelSection& section);

// The first of hs, bs, tw and tf given, which a section would contradict.
[[nodiscard]] std::optional<Input> InputSetBySection(const InputTexts& inputs);

// The section whose h, b, tw and tf are exactly these, if any.
[[nodiscard]] const SteelSection* StandardSectionOf(double hs, double bs, double tw, double tf) noexcept;

}  // namespace srcbeam::sections
