/*
 * Fills in the steel section's covers that the case leaves out, using the height the section
 * leaves free in the beam. Covers already given are not changed, and the return value tells which
 * ones were written.
 */
#include "calc/cover_placement.h"

#include <optional>

#include "calc/errors.h"
#include "calc/numeric_field.h"

namespace srcbeam {
namespace {

// A field set to an empty text counts as not given.
bool Given(const InputTexts& inputs, Input input)
{
    return inputs.Has(input) && !inputs.Given(input)->empty();
}

// A field's number as the calculation reads it; none when it is not one.
std::optional<Ext> FieldNumber(const InputTexts& inputs, Input input)
{
    try {
        return ReadNumericField(inputs.Text(input));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

}  // namespace

CoverPlacement CoversNotGiven(const InputTexts& inputs)
{
    return {!Given(inputs, Input::TensionFlangeCover), !Given(inputs, Input::CompressionFlangeCover)};
}

CoverPlacement PlaceCovers(InputTexts& inputs)
{
    // Taken before any Set, since a cover once written would count as given.
    const CoverPlacement placed = CoversNotGiven(inputs);
    if (!placed.Any()) {
        return placed;
    }
    const auto depth = FieldNumber(inputs, Input::Depth);
    const auto steel = FieldNumber(inputs, Input::SteelDepth);
    if (!depth || !steel) {
        // Nothing was written, so neither cover is reported as placed.
        return {};
    }
    const Ext room = *depth - *steel;
    if (placed.tension && placed.compression) {
        // A depth of 600 and a steel depth of 400 leave 200, so each cover becomes 100.
        const std::string half = ShortestText((room / Ext(2)).ToDouble());
        inputs.Set(Input::TensionFlangeCover, half);
        inputs.Set(Input::CompressionFlangeCover, half);
        return placed;
    }
    const Input missing = placed.tension ? Input::TensionFlangeCover : Input::CompressionFlangeCover;
    const Input given = placed.tension ? Input::CompressionFlangeCover : Input::TensionFlangeCover;
    const auto other = FieldNumber(inputs, given);
    if (!other) {
        return {};
    }
    // With the same 200 and a given cover of 80, the missing one becomes 120.
    inputs.Set(missing, ShortestText((room - *other).ToDouble()));
    return placed;
}

}  // namespace srcbeam
