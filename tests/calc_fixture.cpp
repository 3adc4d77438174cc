#include "tests/calc_fixture.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace srcbeam::test {

std::string CapacityForm::Text(CapacityInput input) const
{
    const auto found = texts.find(input);
    return found == texts.end() ? std::string() : found->second;
}

CapacityForm WorkedExample()
{
    CapacityForm form;
    form.texts = {
        {CapacityInput::Depth, "600"},
        {CapacityInput::Width, "300"},
        {CapacityInput::TopBarCount, "2"},
        {CapacityInput::TopBarDiameter, "12"},
        {CapacityInput::BottomBarCount, "4"},
        {CapacityInput::BottomBarDiameter, "20"},
        {CapacityInput::SteelDepth, "400"},
        {CapacityInput::FlangeWidth, "200"},
        {CapacityInput::FlangeThickness, "14"},
        {CapacityInput::WebThickness, "10"},
        {CapacityInput::TensionFlangeCover, "100"},
        {CapacityInput::CompressionFlangeCover, "100"},
    };
    return form;
}

CapacityForm NeutralAxisExample()
{
    CapacityForm form = WorkedExample();
    form.concrete_position = 3;
    form.texts[CapacityInput::BottomBarCount] = "2";
    form.texts[CapacityInput::SteelDepth] = "200";
    form.texts[CapacityInput::FlangeWidth] = "100";
    form.texts[CapacityInput::FlangeThickness] = "8";
    form.texts[CapacityInput::WebThickness] = "6";
    form.texts[CapacityInput::TensionFlangeCover] = "300";
    form.texts[CapacityInput::CompressionFlangeCover] = "300";
    return form;
}

std::string ServiceabilityForm::Text(ServiceabilityInput input) const
{
    switch (input) {
        case ServiceabilityInput::ShortTermMoment:
            return ms;
        case ServiceabilityInput::LongTermMoment:
            return ml;
        case ServiceabilityInput::Span:
            break;
    }
    return span;
}

bool AllFinite(const TBeamState& state)
{
    for (const BeamStateField& field : BeamStateFields()) {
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
