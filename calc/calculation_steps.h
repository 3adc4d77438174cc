#pragma once
// How both calculations store a step: the value goes into the beam state the
// moment it is known and, when there is an observer, is told to it. The step
// being worked on is kept, so an error raised inside a formula is reported
// with the quantity it was computing. Used by the calculations only.

#include <string>

#include "calc/calculation_io.h"
#include "calc/calculation_observer.h"
#include "calc/errors.h"
#include "calc/formula.h"
#include "calc/numeric_field.h"

namespace srcbeam {

// Observed is false for a run without an observer: the step tracking and the
// calls to the observer compile away, and the run costs what the bare
// formulas with their stores cost.
template <class Number, bool Observed>
class CalculationSteps {
public:
    CalculationSteps(TBeamState& state, const InputSource& inputs, CalculationObserver* observer,
                     Calculation calculation)
        : state_(state), inputs_(inputs), observer_(observer), calculation_(calculation)
    {
    }

    // Runs the calculation's body; a calculation error is told to the
    // observer with the step and input it arose at, then raised again.
    template <class Body>
    void Run(Body&& body)
    {
        if constexpr (!Observed) {
            std::forward<Body>(body)();
            return;
        }
        try {
            std::forward<Body>(body)();
        } catch (const Exception& error) {
            observer_->Stopped(
                {calculation_, step_ != nullptr ? std::optional(step_) : std::nullopt, error.FailedInput()},
                error.Message());
            throw;
        }
    }

    // An input's text, at the moment the calculation reads it.
    std::string Text(Input input)
    {
        std::string text = inputs_.Text(input);
        if constexpr (Observed) {
            step_ = nullptr;
            observer_->Read(input, text);
        }
        return text;
    }

    // A numeric input converted, passed through `scale` and stored; an error
    // it raises names the input.
    template <class Scale>
    double ReadNumber(StateField field, Input input, Scale&& scale)
    {
        const std::string text = Text(input);
        return ReadingInput(input, [&] { return Put(field, [&] { return scale(Number(ReadNumericField(text))); }); });
    }

    // The formula's value rounded to the field's double and stored.
    template <class Formula>
    double Put(StateField field, Formula&& formula)
    {
        At(field);
        state_.*field = Store(std::forward<Formula>(formula)());
        Tell(field);
        return state_.*field;
    }

    // A step of the method: its formula evaluated in Number and stored.
    template <class Formula>
    double Put(const formula::Step<Formula>& definition)
    {
        return Put(definition.target, definition.formula);
    }

    // A formula evaluated in Number and stored in the quantity.
    template <formula::Term Formula>
    double Put(const formula::Quantity& quantity, const Formula& term)
    {
        return Put(quantity.field, [&] { return term.template Evaluate<Number>(state_); });
    }

    // A value that needs no rounding: a table value or a plain comparison.
    void Set(StateField field, double value)
    {
        At(field);
        state_.*field = value;
        Tell(field);
    }

    // The step a check that is not a formula belongs to.
    void At(StateField field)
    {
        if constexpr (Observed) {
            step_ = field;
        }
    }

    void Took(Branch branch, double value)
    {
        if constexpr (Observed) {
            observer_->Took({branch, value});
        }
    }

private:
    void Tell(StateField field)
    {
        if constexpr (Observed) {
            observer_->Stored(field, state_.*field);
        }
    }

    TBeamState& state_;
    const InputSource& inputs_;
    CalculationObserver* observer_;
    Calculation calculation_;
    StateField step_ = nullptr;  // none while a text is read
};

// Calls run with std::true_type when there is an observer and with
// std::false_type when there is none, so each case has its own code.
template <class Run>
void WithObserverOrNot(const CalculationObserver* observer, Run&& run)
{
    if (observer != nullptr) {
        std::forward<Run>(run)(std::true_type{});
    } else {
        std::forward<Run>(run)(std::false_type{});
    }
}

}  // namespace srcbeam
