/*
 * Turns the text fields of a design form into a search space: single values go to the base inputs,
 * ranges and lists become axes. Each field is trimmed first, and a blank one counts as not given.
 * The section field is read before the others and overrides the four dimension fields. A separate
 * test tells whether the settings and the space give anything to check.
 */
#include "study/design_fields.h"

#include <algorithm>

#include "sections/designation.h"
#include "sections/section_inputs.h"

namespace srcbeam::study {
namespace {

std::string Trimmed(std::string_view text)
{
    constexpr std::string_view Blanks = " \t\r\n";
    const auto first = text.find_first_not_of(Blanks);
    // All blanks: substr would throw at npos.
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(Blanks) - first + 1));
}

bool IsSectionDimension(Input input)
{
    return std::find(sections::SectionInputs.begin(), sections::SectionInputs.end(), input) !=
           sections::SectionInputs.end();
}

}  // namespace

// "600:800:50" is searched, "700" is not.
bool IsSearchedText(std::string_view text)
{
    return text.find(':') != std::string_view::npos || text.find(ListSeparator()) != std::string_view::npos;
}

SplitDesignFields SplitFields(const DesignFields& fields)
{
    SplitDesignFields split;
    const std::string section = Trimmed(fields.section);
    if (!section.empty()) {
        // A series is searched even when its name holds no colon or separator.
        if (sections::FindSeries(section) || IsSearchedText(section)) {
            split.axes.push_back(ParseSweep(std::string(sections::SectionKey) + "=" + section));
        } else {
            sections::SetSectionInputs(split.base, sections::FindSection(section));
        }
    }
    for (const InputInfo& info : InputTable) {
        const std::string text = Trimmed(fields.inputs[Index(info.input)]);
        // A section, searched or not, sets the four dimensions.
        if (text.empty() || (!section.empty() && IsSectionDimension(info.input))) {
            continue;
        }
        if (IsSearchedText(text)) {
            split.axes.push_back(ParseSweep(std::string(info.key) + "=" + text));
        } else {
            split.base.Set(info.input, text);
        }
    }
    return split;
}

bool ChecksSomething(const CheckSettings& checks, const DesignSpace& space)
{
    if (checks.design_moment || checks.design_shear || space.Base().HasLoad()) {
        return true;
    }
    // The base shows fixed loads only; a searched load appears as an axis. A section axis is ruled
    // out before its input is looked at.
    return std::any_of(space.Axes().begin(), space.Axes().end(),
                       [](const Sweep& axis) { return !axis.sections && IsLoad(axis.input); });
}

}  // namespace srcbeam::study
