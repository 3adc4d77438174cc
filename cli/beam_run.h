#pragma once
// One beam checked headless: the capacity run and, when any load is given,
// the serviceability run, on a beam state of its own. Shared by the single
// run and the CSV batch.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/beam_state.h"

namespace srcbeam::cli {

// The command's keys, in the order the calculations read them.
enum class Key {
    Depth,
    Width,
    TopCount,
    TopDiameter,
    BottomCount,
    BottomDiameter,
    SteelDepth,
    FlangeWidth,
    FlangeThickness,
    WebThickness,
    TensionFlangeCover,
    CompressionFlangeCover,
    Concrete,
    Steel,
    ShortTermMoment,
    LongTermMoment,
    Span,
};

inline constexpr std::size_t KeyCount = 17;

struct KeyInfo {
    std::string_view name;
    std::string_view absent_text;  // the text used when the key is not given
};

[[nodiscard]] std::span<const KeyInfo, KeyCount> Keys() noexcept;
[[nodiscard]] std::optional<Key> FindKey(std::string_view name) noexcept;

// "C20" to "C35" give positions 0 to 3; a signed integer is taken as the raw
// list position. Anything else has no value.
[[nodiscard]] std::optional<std::int32_t> ConcretePosition(std::string_view text) noexcept;

struct BeamInputs {
    std::array<std::optional<std::string>, KeyCount> texts;

    [[nodiscard]] bool Has(Key key) const { return texts[static_cast<std::size_t>(key)].has_value(); }
    [[nodiscard]] std::string Text(Key key) const;
};

struct BeamOutcome {
    // Result fields in the order they were written: bending, shear, crack,
    // stiffness, deflection.
    std::vector<std::pair<std::string_view, std::string>> results;
    // The error box text when a calculation failed.
    std::optional<std::string> error;
};

// Runs the calculations on the given state. The concrete text must have a
// position (see ConcretePosition).
[[nodiscard]] BeamOutcome RunBeam(const BeamInputs& inputs, TBeamState& state);

// Every field of the state as NAME=VALUE, doubles in shortest round-trip form.
[[nodiscard]] std::vector<std::string> DescribeState(const TBeamState& state);

}  // namespace srcbeam::cli
