#pragma once
// The design checks of the command and the batch.

#include "calc/beam_state.h"
#include "calc/design_checks.h"
#include "calc/input_texts.h"

namespace srcbeam::cli {

// The check inputs as numbers; a bad text is a usage error naming its key.
[[nodiscard]] CheckSettings ReadChecksForCommand(const CheckTexts& texts);

// The checks of a beam that RunBeam left in the state.
[[nodiscard]] CheckReport CheckBeam(const CheckSettings& settings, const InputTexts& inputs, const BeamOutcome& outcome,
                                    const TBeamState& state);

// The ratio's text for output: three decimals, or empty when it has no value.
[[nodiscard]] std::string RatioText(const CheckReport& report, Check check);

}  // namespace srcbeam::cli
