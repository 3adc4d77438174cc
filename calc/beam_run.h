#pragma once
// The results of a beam's runs as the windows would show them, and the error
// that stopped it.

#include <array>
#include <optional>
#include <string>

#include "calc/beam_state.h"
#include "calc/calculation_io.h"
#include "calc/input_texts.h"

namespace srcbeam {

// The result fields as the windows would show them: a result not written
// keeps no text.
class ResultRecord final : public ResultSink {
public:
    void Publish(Result result, std::string_view text, std::optional<double> number) override;

    [[nodiscard]] const std::optional<std::string>& Text(Result result) const { return texts_[Index(result)]; }
    [[nodiscard]] std::optional<double> Number(Result result) const { return numbers_[Index(result)]; }

private:
    std::array<std::optional<std::string>, ResultCount> texts_;
    std::array<std::optional<double>, ResultCount> numbers_;
};

struct BeamOutcome {
    ResultRecord results;
    // The error box text when a calculation failed.
    std::optional<std::string> error;
    // The input the failed calculation was reading, when it was reading one.
    std::optional<Input> error_input;
};

}  // namespace srcbeam
