/*
 * Runs the calculations for one beam from texts held per key and collects what they write. RunBeam
 * hands the calculations two adapters: one answers their reads from BeamInputs, the other appends
 * each shown text to the outcome. Both hold references, so the inputs and the outcome must outlive
 * them. A Key doubles as an index into the key table and the texts, so the enum and the table have
 * to keep one order.
 */
#include "cli/beam_run.h"

#include <array>
#include <charconv>

#include "calc/capacity.h"
#include "calc/errors.h"
#include "calc/materials.h"
#include "calc/serviceability.h"

namespace srcbeam::cli {
namespace {

// Row i belongs to the Key of value i, so a new key needs its row at the same place as its
// enumerator; KeyCount fixes the size but not the order.
constexpr std::array<KeyInfo, KeyCount> KeyTable{{
    {"h", ""},
    {"b", ""},
    {"top-count", "2"},
    {"top-diameter", "12"},
    {"bottom-count", "2"},
    {"bottom-diameter", "20"},
    {"hs", ""},
    {"bs", ""},
    {"tf", ""},
    {"tw", ""},
    {"as", ""},
    {"as-prime", ""},
    {"concrete", "C25"},
    {"steel", "Q235"},
    {"ms", ""},
    {"ml", ""},
    {"span", ""},
}};

constexpr Key ToKey(CapacityInput input)
{
    return static_cast<Key>(static_cast<int>(input));
}

constexpr Key ToKey(ServiceabilityInput input)
{
    // The load keys start at ShortTermMoment, value 14, so an input of value 2 becomes 16, Span.
    return static_cast<Key>(static_cast<int>(Key::ShortTermMoment) + static_cast<int>(input));
}

class Recorder final : public CapacitySink, public ServiceabilitySink {
public:
    explicit Recorder(BeamOutcome& outcome) : outcome_(outcome) {}
    void ShowBendingCapacity(std::string_view text) override { Add("bending", text); }
    void ShowShearCapacity(std::string_view text) override { Add("shear", text); }
    void ShowCrackWidth(std::string_view text) override { Add("crack", text); }
    void ShowLongTermStiffness(std::string_view text) override { Add("stiffness", text); }
    void ShowDeflection(std::string_view text) override { Add("deflection", text); }

private:
    void Add(std::string_view name, std::string_view text) { outcome_.results.emplace_back(name, text); }
    BeamOutcome& outcome_;
};

class InputsSource final : public CapacitySource, public ServiceabilitySource {
public:
    explicit InputsSource(const BeamInputs& inputs) : inputs_(inputs) {}
    [[nodiscard]] std::string Text(CapacityInput input) const override { return inputs_.Text(ToKey(input)); }
    [[nodiscard]] std::string Text(ServiceabilityInput input) const override { return inputs_.Text(ToKey(input)); }
    [[nodiscard]] std::int32_t ConcreteGradePosition() const override
    {
        return ConcretePosition(inputs_.Text(Key::Concrete)).value_or(-1);
    }
    [[nodiscard]] std::string SteelGradeText() const override { return inputs_.Text(Key::Steel); }

private:
    const BeamInputs& inputs_;
};

std::string ShortestDouble(double value)
{
    std::array<char, 32> buffer{};
    // The shortest round-trip form of a double takes at most 24 characters, as in
    // -2.2250738585072014e-308, so the buffer suffices and the error code goes unread.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

}  // namespace

std::span<const KeyInfo, KeyCount> Keys() noexcept
{
    return KeyTable;
}

std::optional<Key> FindKey(std::string_view name) noexcept
{
    for (std::size_t i = 0; i < KeyTable.size(); ++i) {
        if (KeyTable[i].name == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> ConcretePosition(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < ConcreteGrades.size(); ++i) {
        if (ConcreteGrades[i].name == text) {
            return static_cast<std::int32_t>(i);
        }
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus but no plus, so a plus is skipped by hand; a minus after it is
    // refused because "+-3" would otherwise read as -3.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return std::nullopt;
        }
    }
    std::int32_t position = 0;
    const auto [end, error] = std::from_chars(first, last, position);
    // The whole text must be the number: "2x" stops early, a lone "+" has no digits, and a value
    // beyond 32 bits is out of range.
    if (error != std::errc() || end != last || first == last) {
        return std::nullopt;
    }
    return position;
}

std::string BeamInputs::Text(Key key) const
{
    const auto index = static_cast<std::size_t>(key);
    // A key given as an empty text stays empty; the table's text stands in only for an absent key,
    // so a missing top-count reads "2".
    return texts[index] ? *texts[index] : std::string(KeyTable[index].absent_text);
}

BeamOutcome RunBeam(const BeamInputs& inputs, TBeamState& state)
{
    BeamOutcome outcome;
    outcome.results.reserve(5);
    Recorder recorder(outcome);
    const InputsSource source(inputs);
    try {
        CalculateCapacity(state, source, recorder);
        // Has tests presence, so a single load key starts this run even when its text is empty.
        if (inputs.Has(Key::ShortTermMoment) || inputs.Has(Key::LongTermMoment) || inputs.Has(Key::Span)) {
            CalculateServiceability(state, source, recorder);
        }
    } catch (const Exception& error) {
        // Results recorded before the throw stay in the outcome beside the error; a failure in the
        // capacity run also skips serviceability.
        outcome.error = ErrorBoxText(error.Message());
    }
    return outcome;
}

std::vector<std::string> DescribeState(const TBeamState& state)
{
    std::vector<std::string> lines;
    for (const BeamStateField& field : BeamStateFields()) {
        std::string value;
        if (const auto* number = std::get_if<double TBeamState::*>(&field.member)) {
            value = ShortestDouble(state.**number);
        } else if (const auto* index = std::get_if<std::int32_t TBeamState::*>(&field.member)) {
            value = std::to_string(state.**index);
        } else {
            value = state.*std::get<std::string TBeamState::*>(field.member);
        }
        lines.push_back(std::string(field.name) + "=" + value);
    }
    return lines;
}

}  // namespace srcbeam::cli
