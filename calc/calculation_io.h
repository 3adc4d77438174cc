#pragma once
// Where both calculations take their inputs from and where they put their
// results. The windows, the command, the batch, the tests and the benchmarks
// all drive the calculations through these two interfaces.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/inputs.h"
#include "calc/results.h"

namespace srcbeam {

class InputSource {
public:
    virtual ~InputSource() = default;
    // The text of an input's field, asked for at the moment the calculation
    // reads it. Numbers are converted by the calculation itself.
    [[nodiscard]] virtual std::string Text(Input input) const = 0;
    // Position of the selected concrete grade, -1 when none is selected. A
    // window's list position can disagree with its text ("c25" typed in
    // lower case selects C25), so it is asked for on its own.
    [[nodiscard]] virtual std::int32_t ConcreteGradePosition() const = 0;
};

class ResultSink {
public:
    virtual ~ResultSink() = default;
    // A result field's new text, as soon as it is known, with the number it
    // was formatted from (none for the neutral-axis message).
    virtual void Publish(Result result, std::string_view text, std::optional<double> number) = 0;
};

}  // namespace srcbeam
