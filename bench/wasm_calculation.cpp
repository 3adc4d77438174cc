// calc_bench's CheckedCalculation for WebAssembly: one capacity and one
// serviceability run of the worked example, texts in and texts out, repeated
// as often as asked. bench/web_cost.mjs times it in processor time under node
// against calc_bench on the native software backend.

#include <emscripten/bind.h>

#include "bench/worked_example.h"
#include "calc/capacity.h"
#include "calc/serviceability.h"

namespace {

// Keeps the result texts observable, so that their formatting is not dropped.
class Tally final : public srcbeam::ResultSink {
public:
    void Publish(srcbeam::Result /*result*/, std::string_view text, std::optional<double> /*number*/) override
    {
        bytes_ += text.size();
    }
    [[nodiscard]] std::size_t Bytes() const noexcept { return bytes_; }

private:
    std::size_t bytes_ = 0;
};

double Run(int iterations)
{
    const srcbeam::InputTexts inputs = srcbeam::bench::WorkedExample();
    srcbeam::TBeamState state;
    Tally results;
    for (int i = 0; i < iterations; ++i) {
        srcbeam::CalculateCapacity(state, inputs, results);
        srcbeam::CalculateServiceability(state, inputs, results);
    }
    return static_cast<double>(results.Bytes()) + state.Span;
}

}  // namespace

EMSCRIPTEN_BINDINGS(calculation_bench)
{
    emscripten::function("run", &Run);
}
