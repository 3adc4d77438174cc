#include "tests/calc_fixture.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace srcbeam::test {

// The steel grade comes from its own member, even if texts holds an entry for it. An input without
// an entry reads as empty, like a blank field.
std::string CapacityForm::Text(Input input) const
{
    if (input == Input::SteelGrade) {
        return steel_grade;
    }
    const auto found = texts.find(input);
    return found == texts.end() ? std::string() : found->second;
}

// Any result other than Bending ends up in shear, and the number is ignored.
void CapacityForm::Publish(Result result, std::string_view text, std::optional<double> /*number*/)
{
    (result == Result::Bending ? bending : shear) = std::string(text);
}

CapacityForm WorkedExample()
{
    CapacityForm form;
    form.texts = {
        {Input::Depth, "600"},
        {Input::Width, "300"},
        {Input::TopBarCount, "2"},
        {Input::TopBarDiameter, "12"},
        {Input::BottomBarCount, "4"},
        {Input::BottomBarDiameter, "20"},
        {Input::SteelDepth, "400"},
        {Input::FlangeWidth, "200"},
        {Input::FlangeThickness, "14"},
        {Input::WebThickness, "10"},
        {Input::TensionFlangeCover, "100"},
        {Input::CompressionFlangeCover, "100"},
    };
    return form;
}

InputTexts WorkedExampleTexts(bool withLoads)
{
    InputTexts inputs;
    // The loop binds to a member of the temporary form, which keeps the whole form alive until the
    // loop ends.
    for (const auto& [input, text] : WorkedExample().texts) {
        // A text equal to the default is left out, so Has is false for that input although Text
        // still gives the value.
        if (text != Describe(input).defaultText) {
            inputs.Set(input, text);
        }
    }
    if (withLoads) {
        inputs.Set(Input::ShortTermMoment, "200");
        inputs.Set(Input::LongTermMoment, "150");
        inputs.Set(Input::Span, "6");
    }
    return inputs;
}

CapacityForm NeutralAxisExample()
{
    // Whatever is not overwritten below stays as in WorkedExample, such as the 600 by 300 section
    // and the bar diameters.
    CapacityForm form = WorkedExample();
    form.concrete_position = 3;
    form.texts[Input::BottomBarCount] = "2";
    form.texts[Input::SteelDepth] = "200";
    form.texts[Input::FlangeWidth] = "100";
    form.texts[Input::FlangeThickness] = "8";
    form.texts[Input::WebThickness] = "6";
    form.texts[Input::TensionFlangeCover] = "300";
    form.texts[Input::CompressionFlangeCover] = "300";
    return form;
}

std::string ServiceabilityForm::Text(Input input) const
{
    switch (input) {
        case Input::ShortTermMoment:
            return ms;
        case Input::LongTermMoment:
            return ml;
        default:
            // Every input but the two moments gets the span.
            return span;
    }
}

void ServiceabilityForm::Publish(Result result, std::string_view text, std::optional<double> /*number*/)
{
    switch (result) {
        case Result::Crack:
            crack = std::string(text);
            break;
        case Result::Stiffness:
            stiffness = std::string(text);
            break;
        default:
            deflection = std::string(text);
            break;
    }
}

bool AllFinite(const TBeamState& state)
{
    for (const BeamStateField& field : BeamStateFields()) {
        // Gives null for a field that is not a double, which is then skipped.
        if (const auto* member = std::get_if<double TBeamState::*>(&field.member)) {
            if (!std::isfinite(state.**member)) {
                return false;
            }
        }
    }
    return true;
}

TBeamState MarkedState()
{
    TBeamState state;
    for (const BeamStateField& field : BeamStateFields()) {
        if (const auto* member = std::get_if<double TBeamState::*>(&field.member)) {
            state.** member = -7.25;
        }
    }
    // The loop marks doubles only, so the index and the grade name are set by hand.
    state.ConcreteGradeIndex = 99;
    state.SteelGrade = "old";
    return state;
}

std::vector<std::string> ChangedFields(const TBeamState& before, const TBeamState& after)
{
    std::vector<std::string> changed;
    for (const BeamStateField& field : BeamStateFields()) {
        const bool differs = std::visit(
            [&](auto member) {
                // Compare bit patterns so that -0 and 0 count as different values.
                if constexpr (std::is_same_v<decltype(member), double TBeamState::*>) {
                    // Two NaNs with the same bits also count as unchanged, where != would report a
                    // difference.
                    return std::memcmp(&(before.*member), &(after.*member), sizeof(double)) != 0;
                } else {
                    return before.*member != after.*member;
                }
            },
            field.member);
        if (differs) {
            changed.emplace_back(field.name);
        }
    }
    return changed;
}

}  // namespace srcbeam::test
