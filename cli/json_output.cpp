#include "cli/json_output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "calc/capacity.h"
#include "calc/errors.h"
#include "calc/materials.h"
#include "calc/numeric_field.h"

namespace srcbeam::cli {
namespace {

// JSON text of a string; a stray byte that is not UTF-8 becomes U+FFFD, as
// JSON can only carry Unicode text.
std::string JsonText(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back as the same double; the library's own
// number output is not always the shortest.
std::string JsonNumber(double value)
{
    if (!std::isfinite(value)) {
        return "null";
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

// Builds one object member by member, in the order given.
class JsonObject {
public:
    JsonObject& Raw(std::string_view key, const std::string& json)
    {
        text_ += text_.empty() ? "{" : ",";
        text_ += JsonText(key) + ":" + json;
        return *this;
    }
    JsonObject& Text(std::string_view key, std::string_view value) { return Raw(key, JsonText(value)); }
    [[nodiscard]] std::string Close() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

bool CapacityCompleted(const ResultRecord& results)
{
    return results.Text(Result::Shear) || results.Text(Result::Bending) == std::string(NeutralAxisMessage);
}

// The input whose text stopped the calculation of a window: the first
// number that is not one, or a steel grade with no strength table. A failure
// after every input was read names none.
std::optional<Input> FailedInput(const InputTexts& inputs, Window window, const TBeamState& state)
{
    for (const InputInfo& info : InputTable) {
        if (info.window != window) {
            continue;
        }
        if (info.kind == InputKind::Number) {
            try {
                (void)ReadNumericField(inputs.Text(info.input));
            } catch (const EConvertError&) {
                return info.input;
            }
        } else if (info.kind == InputKind::SteelGrade &&
                   !LookUpSteelStrength(inputs.Text(info.input), state.PlateThickness)) {
            return info.input;
        }
    }
    return std::nullopt;
}

std::string StoppedJson(const InputTexts& inputs, const BeamOutcome& outcome, const TBeamState& state)
{
    const Window window = CapacityCompleted(outcome.results) ? Window::Crack : Window::Main;
    JsonObject stopped;
    stopped.Text("calculation", window == Window::Main ? "capacity" : "serviceability");
    for (const ResultInfo& info : ResultTable) {
        if (info.window == window && !outcome.results.Text(info.result)) {
            stopped.Text("before", info.key);
            break;
        }
    }
    if (const auto input = FailedInput(inputs, window, state)) {
        stopped.Text("input", Describe(*input).key);
    }
    return stopped.Close();
}

std::string StateJson(const TBeamState& state)
{
    JsonObject fields;
    for (const BeamStateField& field : BeamStateFields()) {
        if (const auto* number = std::get_if<double TBeamState::*>(&field.member)) {
            fields.Raw(field.name, JsonNumber(state.**number));
        } else if (const auto* index = std::get_if<std::int32_t TBeamState::*>(&field.member)) {
            fields.Raw(field.name, std::to_string(state.**index));
        } else {
            fields.Text(field.name, state.*std::get<std::string TBeamState::*>(field.member));
        }
    }
    return fields.Close();
}

}  // namespace

std::string BeamJson(const InputTexts& inputs, const BeamOutcome& outcome, const TBeamState& state, bool withState)
{
    JsonObject read;
    for (const InputInfo& info : InputTable) {
        if (!IsLoad(info.input) || inputs.HasLoad()) {
            read.Text(info.key, inputs.Text(info.input));
        }
    }
    JsonObject results;
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = outcome.results.Text(info.result)) {
            const auto number = outcome.results.Number(info.result);
            results.Raw(info.key,
                        JsonObject().Text("text", *text).Raw("number", number ? JsonNumber(*number) : "null").Close());
        }
    }
    JsonObject beam;
    beam.Raw("inputs", read.Close()).Raw("results", results.Close());
    beam.Raw("error", outcome.error ? JsonText(*outcome.error) : "null");
    beam.Raw("stopped", outcome.error ? StoppedJson(inputs, outcome, state) : "null");
    if (withState) {
        beam.Raw("state", StateJson(state));
    }
    return beam.Close();
}

}  // namespace srcbeam::cli
