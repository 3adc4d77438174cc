#pragma once
// What a calculation tells while it runs: every input text it reads, every
// value it stores in the beam state, each branch it takes and where it stops.
// The run record listens, so no surface has to work out afterwards which
// path a run took or which input stopped it. A calculation without an
// observer does no more than the null test at each step.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/beam_state.h"
#include "calc/inputs.h"

namespace srcbeam {

// A double quantity of the beam state, named by its member.
using StateField = double TBeamState::*;

enum class Calculation { Capacity, Serviceability };

enum class Branch {
    // fc and ftk taken from the concrete grade list; value: the position.
    ConcreteByGrade,
    // The trial depth ends within as': the neutral-axis message stands in
    // for Mu and Vu. value: the trial depth.
    NeutralAxisAboveSteel,
    // The trial depth reaches into the steel: the depth is recomputed with
    // the web. value: the trial depth it replaces.
    DepthThroughWeb,
    // ψ below 0.4 taken as 0.4; value: ψ as first stored.
    PsiLowerBound,
    // ψ above 1.0 taken as 1.0; value: ψ as first stored.
    PsiUpperBound,
    // Ec taken from the concrete grade list; value: the position.
    EcByGrade,
};

struct BranchTaken {
    Branch branch;
    double value = 0.0;
};

// Where a run stopped: the quantity it was computing (none while it read a
// text that is stored nowhere as a double) and the input it was reading, if
// any.
struct StopPoint {
    Calculation calculation = Calculation::Capacity;
    std::optional<StateField> step;
    std::optional<Input> input;
};

class CalculationObserver {
public:
    virtual void Read(Input input, std::string_view text) = 0;
    virtual void Stored(StateField field, double value) = 0;
    virtual void Took(const BranchTaken& branch) = 0;
    // The message of the error is the error's own, valid during the call: it
    // may quote a whole long text.
    virtual void Stopped(const StopPoint& stop, std::string_view message) = 0;

protected:
    CalculationObserver() = default;
    ~CalculationObserver() = default;
    CalculationObserver(const CalculationObserver&) = default;
    CalculationObserver& operator=(const CalculationObserver&) = default;
};

}  // namespace srcbeam
