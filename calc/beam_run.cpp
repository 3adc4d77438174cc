#include "calc/beam_run.h"

#include "calc/capacity.h"
#include "calc/errors.h"
#include "calc/serviceability.h"

namespace srcbeam {

void ResultRecord::Publish(Result result, std::string_view text, std::optional<double> number)
{
    texts_[Index(result)] = std::string(text);
    numbers_[Index(result)] = number;
}

BeamOutcome RunBeam(const InputTexts& inputs, TBeamState& state)
{
    BeamOutcome outcome;
    try {
        CalculateCapacity(state, inputs, outcome.results);
        if (inputs.HasLoad()) {
            CalculateServiceability(state, inputs, outcome.results);
        }
    } catch (const Exception& error) {
        outcome.error = ErrorBoxText(error.Message());
        outcome.error_input = error.FailedInput();
    }
    return outcome;
}

}  // namespace srcbeam
