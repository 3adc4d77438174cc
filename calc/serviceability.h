#pragma once
// Crack width, long-term stiffness and mid-span deflection of a simply
// supported beam under uniform load, on the section the last capacity run
// stored.

#include "calc/beam_state.h"
#include "calc/calculation_io.h"
#include "calc/calculation_observer.h"

namespace srcbeam {

// Reads the three load inputs and only those section fields of the state
// that a capacity run stores before its neutral-axis test. Publishes each
// result as soon as it is stored, so a later failure leaves the earlier
// results shown; raises the calculation errors at the step that fails. An
// observer, when given, hears every step, as with CalculateCapacity.
void CalculateServiceability(TBeamState& state, const InputSource& inputs, ResultSink& results,
                             CalculationObserver* observer = nullptr);

// The same steps on a number type with the interface of Ext (Ext or
// PlainDouble, see CalculateCapacityIn).
template <class Number>
void CalculateServiceabilityIn(TBeamState& state, const InputSource& inputs, ResultSink& results,
                               CalculationObserver* observer = nullptr);

}  // namespace srcbeam
