#include "cli/json_output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "cli/record_text.h"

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

// Where the beam stopped: the calculation, the result before which it
// stopped and the input whose text stopped it, as the record has them. A case
// that never ran stopped before the capacity calculation's first result.
std::string StoppedJson(const BeamRecord& record)
{
    const RunRecord* stopped = record.runs.Stopped();
    const Calculation calculation = stopped != nullptr ? stopped->calculation : Calculation::Capacity;
    const Window window = calculation == Calculation::Capacity ? Window::Main : Window::Crack;
    const ResultRecord empty;
    const ResultRecord& results = stopped != nullptr ? stopped->results : empty;
    JsonObject json;
    json.Text("calculation", calculation == Calculation::Capacity ? "capacity" : "serviceability");
    for (const ResultInfo& info : ResultTable) {
        if (info.window == window && !results.Text(info.result)) {
            json.Text("before", info.key);
            break;
        }
    }
    if (const std::string_view key = ErrorKey(record); !key.empty()) {
        json.Text("input", key);
    }
    return json.Close();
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

std::string BeamJson(const BeamRecord& record, bool withState)
{
    const InputTexts& inputs = record.beam.inputs;
    JsonObject read;
    for (const InputInfo& info : InputTable) {
        if (!IsLoad(info.input) || inputs.HasLoad()) {
            read.Text(info.key, inputs.Text(info.input));
        }
    }
    const BeamOutcome outcome = record.Outcome();
    JsonObject results;
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = outcome.results.Text(info.result)) {
            const auto number = outcome.results.Number(info.result);
            results.Raw(info.key,
                        JsonObject().Text("text", *text).Raw("number", number ? JsonNumber(*number) : "null").Close());
        }
    }
    const std::optional<std::string> error = ErrorText(record);
    JsonObject beam;
    beam.Raw("inputs", read.Close()).Raw("results", results.Close());
    beam.Raw("error", error ? JsonText(*error) : "null");
    beam.Raw("stopped", error ? StoppedJson(record) : "null");
    if (withState) {
        beam.Raw("state", StateJson(record.state));
    }
    return beam.Close();
}

}  // namespace srcbeam::cli
