#pragma once
// Sources and sinks that stand in for the windows in the calculation tests.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/beam_state.h"
#include "calc/calculation_io.h"
#include "calc/input_texts.h"

namespace srcbeam::test {

struct CapacityForm final : InputSource, ResultSink {
    std::map<Input, std::string> texts;
    std::int32_t concrete_position = 1;
    std::string steel_grade = "Q235";
    std::optional<std::string> bending;
    std::optional<std::string> shear;

    [[nodiscard]] std::string Text(Input input) const override;
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override { return concrete_position; }
    void Publish(Result result, std::string_view text, std::optional<double> number) override;
};

// h 600, b 300, C25, Q235, hs 400, bs 200, tf 14, tw 10, as 100, as' 100,
// 2 × 12 mm top bars, 4 × 20 mm bottom bars.
CapacityForm WorkedExample();

// The worked example's section as a user types it (the bar rows, grades
// and other inputs at their start texts), with Ms 200, Ml 150 and L 6 when
// loads are asked for.
InputTexts WorkedExampleTexts(bool withLoads);

// h 600, b 300, C35, Q235, hs 200, bs 100, tf 8, tw 6, as 300, as' 300,
// 2 × 12 top, 2 × 20 bottom: the compression zone ends above the steel.
CapacityForm NeutralAxisExample();

struct ServiceabilityForm final : InputSource, ResultSink {
    std::string ms;
    std::string ml;
    std::string span;
    std::optional<std::string> crack;
    std::optional<std::string> stiffness;
    std::optional<std::string> deflection;

    [[nodiscard]] std::string Text(Input input) const override;
    // The serviceability run takes the grade from the state, never from here.
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override { return -1; }
    void Publish(Result result, std::string_view text, std::optional<double> number) override;
};

// Every double of the state is finite.
bool AllFinite(const TBeamState& state);

// A state in which every field holds a marker value no calculation stores,
// so that each field a run writes shows up in ChangedFields.
TBeamState MarkedState();

// The names of the fields that differ between two states, in declaration order.
std::vector<std::string> ChangedFields(const TBeamState& before, const TBeamState& after);

}  // namespace srcbeam::test
