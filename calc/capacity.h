#pragma once
// Bending and shear capacity of the section.

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/beam_state.h"

namespace srcbeam {

// The twelve numeric inputs, in the order the calculation reads them.
enum class CapacityInput {
    Depth,
    Width,
    TopBarCount,
    TopBarDiameter,
    BottomBarCount,
    BottomBarDiameter,
    SteelDepth,
    FlangeWidth,
    FlangeThickness,
    WebThickness,
    TensionFlangeCover,
    CompressionFlangeCover,
};

inline constexpr int CapacityInputCount = 12;

// Where the calculation takes its inputs from. Each is read at the moment the
// calculation needs it.
class CapacitySource {
public:
    virtual ~CapacitySource() = default;
    [[nodiscard]] virtual std::string Text(CapacityInput input) const = 0;
    // Position of the selected concrete grade, -1 when none is selected.
    [[nodiscard]] virtual std::int32_t ConcreteGradePosition() const = 0;
    [[nodiscard]] virtual std::string SteelGradeText() const = 0;
};

// Where the two result texts go, each as soon as it is known.
class CapacitySink {
public:
    virtual ~CapacitySink() = default;
    virtual void ShowBendingCapacity(std::string_view text) = 0;
    virtual void ShowShearCapacity(std::string_view text) = 0;
};

// The same inputs as numbers, for running the formulas without the text
// conversions (the text source is adapted to it).
class CapacityReader {
public:
    virtual ~CapacityReader() = default;
    // The input's value at extended precision; a text source converts here.
    [[nodiscard]] virtual long double Number(CapacityInput input) const = 0;
    [[nodiscard]] virtual std::int32_t ConcreteGradePosition() const = 0;
    [[nodiscard]] virtual std::string SteelGradeText() const = 0;
};

// The results as numbers: the bending capacity in kN·m or the neutral-axis
// outcome, then the shear capacity in kN, each the extended quotient of the
// stored N·mm or N value.
class CapacityResults {
public:
    virtual ~CapacityResults() = default;
    virtual void NeutralAxisAboveSteel() = 0;
    virtual void BendingCapacity(long double kilonewton_metres) = 0;
    virtual void ShearCapacity(long double kilonewtons) = 0;
};

// Shown in place of the bending capacity when the compression zone ends
// above the steel section.
inline constexpr std::string_view NeutralAxisMessage = "中和轴不通过型钢";

// Reads the inputs, stores every quantity in the beam state as soon as it is
// known and shows the bending capacity (kN·m) and shear capacity (kN).
// Raises EConvertError, EZeroDivide, EInvalidOp or EOverflow at the step
// that fails; what was stored before that step stays stored.
void CalculateCapacity(TBeamState& state, const CapacitySource& source, CapacitySink& sink);

// The same calculation on numeric inputs and results.
void CalculateCapacity(TBeamState& state, const CapacityReader& reader, CapacityResults& results);

}  // namespace srcbeam
