#pragma once
// Crack width, long-term stiffness and mid-span deflection of a simply
// supported beam under uniform load, on the section the last capacity run
// stored.

#include <string>
#include <string_view>

#include "calc/beam_state.h"

namespace srcbeam {

enum class ServiceabilityInput {
    ShortTermMoment,  // Ms, typed in kN·m
    LongTermMoment,   // Ml, typed in kN·m
    Span,             // L, typed in m
};

class ServiceabilitySource {
public:
    virtual ~ServiceabilitySource() = default;
    [[nodiscard]] virtual std::string Text(ServiceabilityInput input) const = 0;
};

// Each result is published as soon as it is stored, so a later failure
// leaves the earlier results on screen.
class ServiceabilitySink {
public:
    virtual ~ServiceabilitySink() = default;
    virtual void ShowCrackWidth(std::string_view text) = 0;
    virtual void ShowLongTermStiffness(std::string_view text) = 0;
    virtual void ShowDeflection(std::string_view text) = 0;
};

// The same inputs and results as numbers, for running the formulas without
// the text conversions.
class ServiceabilityReader {
public:
    virtual ~ServiceabilityReader() = default;
    // The typed value (kN·m or m) at extended precision, before its unit factor.
    [[nodiscard]] virtual long double Number(ServiceabilityInput input) const = 0;
};

class ServiceabilityResults {
public:
    virtual ~ServiceabilityResults() = default;
    virtual void CrackWidth(double millimetres) = 0;
    virtual void LongTermStiffness(double newton_square_millimetres) = 0;
    virtual void Deflection(double millimetres) = 0;
};

// Reads only the section fields of the state that a capacity run stores
// before its neutral-axis test; raises the calculation errors at the step
// that fails.
void CalculateServiceability(TBeamState& state, const ServiceabilitySource& source, ServiceabilitySink& sink);

void CalculateServiceability(TBeamState& state, const ServiceabilityReader& reader, ServiceabilityResults& results);

}  // namespace srcbeam
