#pragma once
// Bending and shear capacity of the section.

#include <string_view>

#include "calc/beam_state.h"
#include "calc/calculation_io.h"
#include "calc/calculation_observer.h"

namespace srcbeam {

// Shown in place of the bending capacity when the compression zone ends
// above the steel section.
inline constexpr std::string_view NeutralAxisMessage = "中和轴不通过型钢";

// Reads the fourteen section inputs in table order, stores every quantity in
// the beam state as soon as it is known and publishes the bending capacity
// (kN·m) and the shear capacity (kN). Raises EConvertError, EZeroDivide,
// EInvalidOp or EOverflow at the step that fails; what was stored before that
// step stays stored. An observer, when given, is told every text read, every
// value stored, the branches taken and where the run stopped.
void CalculateCapacity(TBeamState& state, const InputSource& inputs, ResultSink& results,
                       CalculationObserver* observer = nullptr);

// The same steps on a number type with the interface of Ext: Ext itself,
// which CalculateCapacity runs, or PlainDouble (calc/plain_double.h), the
// benchmarks' floor.
template <class Number>
void CalculateCapacityIn(TBeamState& state, const InputSource& inputs, ResultSink& results,
                         CalculationObserver* observer = nullptr);

}  // namespace srcbeam
