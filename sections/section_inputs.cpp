/*
 * Carries standard sections into the beam's input texts, and finds the section that has four given
 * dimensions.
 */
#include "sections/section_inputs.h"

#include "calc/decimal_separator.h"

namespace srcbeam::sections {

std::string LocalText(std::string_view standardText)
{
    std::string text(standardText);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, DecimalSeparator());
    }
    return text;
}

void SetSectionInputs(InputTexts& inputs, const SteelSection& section)
{
    // Takes the standard's texts rather than the numbers in mm, so no number has to be formatted.
    for (std::size_t i = 0; i < DimensionCount; ++i) {
        inputs.Set(SectionInputs[i], LocalText(section.texts[i]));
    }
}

std::optional<Input> InputSetBySection(const InputTexts& inputs)
{
    for (const Input input : SectionInputs) {
        if (inputs.Has(input)) {
            return input;
        }
    }
    return std::nullopt;
}

// Compares doubles without a tolerance, so 400.1 does not match 400. The first match in table
// order wins.
const SteelSection* StandardSectionOf(double hs, double bs, double tw, double tf) noexcept
{
    for (const SteelSection& section : SectionTable()) {
        if (section.mm == std::array{hs, bs, tw, tf}) {
            return &section;
        }
    }
    return nullptr;
}

}  // namespace srcbeam::sections
