/*
 * Supplies the benchmarks with one fixed set of inputs, entered as texts so that converting them
 * to numbers is left to the code that reads them.
 */
#include "bench/worked_example.h"

#include <array>
#include <utility>

namespace srcbeam::bench {

InputTexts WorkedExample()
{
    InputTexts inputs;
    // The size must match the rows: a missing row would hand Set a null text.
    const std::array<std::pair<Input, const char*>, 12> texts{{
        {Input::Depth, "600"},
        {Input::Width, "300"},
        {Input::BottomBarCount, "4"},
        {Input::SteelDepth, "400"},
        {Input::FlangeWidth, "200"},
        {Input::FlangeThickness, "14"},
        {Input::WebThickness, "10"},
        {Input::TensionFlangeCover, "100"},
        {Input::CompressionFlangeCover, "100"},
        {Input::ShortTermMoment, "200"},
        {Input::LongTermMoment, "150"},
        {Input::Span, "6"},
    }};
    for (const auto& [input, text] : texts) {
        inputs.Set(input, text);
    }
    return inputs;
}

}  // namespace srcbeam::bench
