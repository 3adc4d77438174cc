#include "cli/json_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "calc/design_checks.h"
#include "cli/record_text.h"

namespace srcbeam::cli {
namespace {

// The bytes that go into a JSON string as they are: printable ASCII but the
// quote and the backslash. Keys, numbers and grade names are all of them;
// error texts in Chinese, control characters and stray bytes take the
// library's escaping.
constexpr std::array<bool, 256> PlainJsonBytes = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0x20; byte < 0x7F; ++byte) {
        plain[byte] = byte != '"' && byte != '\\';
    }
    return plain;
}();

bool IsPlainJsonText(std::string_view text) noexcept
{
    bool plain = true;
    for (const char c : text) {
        plain &= PlainJsonBytes[static_cast<unsigned char>(c)];
    }
    return plain;
}

// `"key":` for each key of a table, quoted once for the whole run: a row
// writes some forty keys, and checking and appending each in three pieces
// cost more than the rest of its JSON.
template <typename Table, typename KeyOf>
std::vector<std::string> QuotedKeys(const Table& table, KeyOf keyOf)
{
    std::vector<std::string> quoted;
    quoted.reserve(std::size(table));
    for (const auto& row : table) {
        quoted.push_back(nlohmann::json(std::string(keyOf(row))).dump() + ":");
    }
    return quoted;
}

const std::vector<std::string>& QuotedInputKeys()
{
    static const std::vector<std::string> keys = QuotedKeys(InputTable, [](const InputInfo& info) { return info.key; });
    return keys;
}

// A result is always its text and its number: `"key":{"text":` opens it.
const std::vector<std::string>& OpenedResultKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> quoted = QuotedKeys(ResultTable, [](const ResultInfo& info) { return info.key; });
        for (std::string& key : quoted) {
            key += R"({"text":)";
        }
        return quoted;
    }();
    return keys;
}

const std::vector<std::string>& QuotedCheckKeys()
{
    static const std::vector<std::string> keys = QuotedKeys(CheckTable, [](const CheckInfo& info) { return info.key; });
    return keys;
}

const std::vector<std::string>& QuotedStateKeys()
{
    static const std::vector<std::string> keys =
        QuotedKeys(BeamStateFields(), [](const BeamStateField& field) { return field.name; });
    return keys;
}

}  // namespace

bool AnyCheckGiven(const CheckTexts& texts)
{
    return std::any_of(CheckInputTable.begin(), CheckInputTable.end(), [&texts](const CheckInputInfo& info) {
        const std::optional<std::string>& text = texts.Given(info.input);
        return text && !text->empty();
    });
}

void AppendJsonText(std::string& out, std::string_view text)
{
    if (IsPlainJsonText(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// The shortest text that reads back as the same double; the library's own
// number output is not always the shortest.
void AppendJsonNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// Writes one object member by member, in the order given, at the end of a
// text.
class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) {}

    // The key, quoted already (`"key":`); then the value is the caller's to
    // write.
    std::string& Member(std::string_view quotedKey)
    {
        out_ += std::exchange(first_, false) ? '{' : ',';
        out_ += quotedKey;
        return out_;
    }
    void Close() { out_ += first_ ? "{}" : "}"; }

private:
    std::string& out_;
    bool first_ = true;
};

// Where the beam stopped: the calculation, the result before which it
// stopped and the input whose text stopped it, as the record has them. A case
// that never ran stopped before the capacity calculation's first result.
void AppendStopped(std::string& out, const BeamRecord& record)
{
    const RunRecord* stopped = record.runs.Stopped();
    const Calculation calculation = stopped != nullptr ? stopped->calculation : Calculation::Capacity;
    const Window window = calculation == Calculation::Capacity ? Window::Main : Window::Crack;
    const ResultRecord empty;
    const ResultRecord& results = stopped != nullptr ? stopped->results : empty;
    JsonObject json(out);
    AppendJsonText(json.Member(R"("calculation":)"),
                   calculation == Calculation::Capacity ? "capacity" : "serviceability");
    for (const ResultInfo& info : ResultTable) {
        if (info.window == window && !results.Text(info.result)) {
            AppendJsonText(json.Member(R"("before":)"), info.key);
            break;
        }
    }
    if (const std::string_view key = ErrorKey(record); !key.empty()) {
        AppendJsonText(json.Member(R"("input":)"), key);
    }
    json.Close();
}

void AppendOptionalNumber(std::string& out, const std::optional<double>& value)
{
    if (value) {
        AppendJsonNumber(out, *value);
    } else {
        out += "null";
    }
}

// The checks that apply, in the order --check prints them. A check without
// a value is neither satisfied nor not: null, with the reason.
void AppendChecks(std::string& out, const CheckReport& report)
{
    JsonObject checks(out);
    for (const CheckLine& line : report.lines) {
        JsonObject check(checks.Member(QuotedCheckKeys()[static_cast<std::size_t>(line.check)]));
        AppendJsonText(check.Member(R"("text":)"), RatioText(report, line.check));
        AppendOptionalNumber(check.Member(R"("number":)"), line.ratio);
        AppendOptionalNumber(check.Member(R"("demand":)"), line.demand);
        AppendOptionalNumber(check.Member(R"("capacity":)"), line.capacity);
        check.Member(R"("satisfied":)") += line.state == CheckState::Satisfied  ? "true"
                                           : line.state == CheckState::Exceeded ? "false"
                                                                                : "null";
        if (line.reason.empty()) {
            check.Member(R"("reason":)") += "null";
        } else {
            AppendJsonText(check.Member(R"("reason":)"), line.reason);
        }
        check.Close();
    }
    checks.Close();
}

void AppendState(std::string& out, const TBeamState& state)
{
    JsonObject fields(out);
    const std::vector<std::string>& keys = QuotedStateKeys();
    std::size_t i = 0;
    for (const BeamStateField& field : BeamStateFields()) {
        std::string& value = fields.Member(keys[i++]);
        if (const auto* number = std::get_if<double TBeamState::*>(&field.member)) {
            AppendJsonNumber(value, state.**number);
        } else if (const auto* index = std::get_if<std::int32_t TBeamState::*>(&field.member)) {
            value += std::to_string(state.**index);
        } else {
            AppendJsonText(value, state.*std::get<std::string TBeamState::*>(field.member));
        }
    }
    fields.Close();
}

}  // namespace

void AppendBeamJson(std::string& out, const BeamRecord& record, JsonDetail detail, std::optional<std::size_t> line)
{
    JsonObject beam(out);
    AppendJsonText(beam.Member(R"("format":)"), ResultFormat);
    beam.Member(R"("version":)") += std::to_string(ResultFormatVersion);
    if (line) {
        beam.Member(R"("line":)") += std::to_string(*line);
    }
    const InputTexts& inputs = record.beam.inputs;
    const bool hasLoad = inputs.HasLoad();
    JsonObject read(beam.Member(R"("inputs":)"));
    for (const InputInfo& info : InputTable) {
        if (!IsLoad(info.input) || hasLoad) {
            // The text the calculation read: the one given or the default.
            const std::optional<std::string>& given = inputs.Given(info.input);
            AppendJsonText(read.Member(QuotedInputKeys()[Index(info.input)]),
                           given ? std::string_view(*given) : info.defaultText);
        }
    }
    read.Close();
    // Read from the runs where they stand: the outcome would copy them all.
    JsonObject results(beam.Member(R"("results":)"));
    for (const ResultInfo& info : ResultTable) {
        if (const auto& text = record.runs.ResultText(info.result)) {
            std::string& result = results.Member(OpenedResultKeys()[Index(info.result)]);
            AppendJsonText(result, *text);
            result += R"(,"number":)";
            if (const auto number = record.runs.ResultNumber(info.result)) {
                AppendJsonNumber(result, *number);
            } else {
                result += "null";
            }
            result += '}';
        }
    }
    results.Close();
    if (detail.checks && record.settings) {
        AppendChecks(beam.Member(R"("checks":)"), record.checks);
        AppendJsonText(beam.Member(R"("verdict":)"), record.checks.VerdictLine());
    } else if (detail.checks) {
        // A row that never reached the calculation: nothing was checked.
        beam.Member(R"("checks":)") += "null";
        beam.Member(R"("verdict":)") += "null";
    }
    const std::optional<std::string> error = ErrorText(record);
    if (error) {
        AppendJsonText(beam.Member(R"("error":)"), *error);
        AppendStopped(beam.Member(R"("stopped":)"), record);
    } else {
        beam.Member(R"("error":)") += "null";
        beam.Member(R"("stopped":)") += "null";
    }
    if (detail.state) {
        AppendState(beam.Member(R"("state":)"), record.state);
    }
    beam.Close();
}

std::string BeamJson(const BeamRecord& record, JsonDetail detail)
{
    std::string json;
    AppendBeamJson(json, record, detail);
    return json;
}

}  // namespace srcbeam::cli
