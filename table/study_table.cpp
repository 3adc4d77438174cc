#include "table/study_table.h"

namespace srcbeam::table {
namespace {

std::vector<Check> AppliedChecks(const study::Study& study)
{
    std::vector<Check> checks;
    if (!study.Points().empty()) {
        for (const CheckLine& line : study.Points().front().checks.lines) {
            checks.push_back(line.check);
        }
    }
    return checks;
}

// A section sets its four dimensions.
bool IsSetBySectionSweep(Input input)
{
    return input == Input::SteelDepth || input == Input::FlangeWidth || input == Input::FlangeThickness ||
           input == Input::WebThickness;
}

// A cover not given is placed at every point, so its value is shown.
bool IsPlaced(const study::Study& study, Input input)
{
    return (input == Input::TensionFlangeCover && study.Covers().tension) ||
           (input == Input::CompressionFlangeCover && study.Covers().compression);
}

// A cell's text as a view: an optional text taken by value_or, or an input's
// by Text, would be a text allocated for every cell of every point.
std::string_view TextOrEmpty(const std::optional<std::string>& text)
{
    return text ? std::string_view(*text) : std::string_view();
}

std::string_view InputText(const InputTexts& inputs, Input input)
{
    const std::optional<std::string>& given = inputs.Given(input);
    return given ? std::string_view(*given) : std::string_view(Describe(input).defaultText);
}

}  // namespace

bool WriteStudyTable(const study::Study& study, RowWriter& writer)
{
    const study::Sweep& sweep = study.Values();
    std::vector<Input> columns;
    for (const InputInfo& info : InputTable) {
        if ((!sweep.sections && info.input == sweep.input) || study.Base().Has(info.input) ||
            (sweep.sections && IsSetBySectionSweep(info.input)) || IsPlaced(study, info.input)) {
            columns.push_back(info.input);
        }
    }
    // Only the checks that apply have a ratio; they are the same at every
    // point, since they depend on the check inputs and the loads alone.
    const std::vector<Check> checks = AppliedChecks(study);

    if (sweep.sections) {
        writer.Field(study::VariedKey(sweep));
    }
    for (const Input input : columns) {
        writer.Field(Describe(input).key);
    }
    // The columns of the batch: results, the error and its input, then the
    // checks.
    for (const ResultInfo& info : ResultTable) {
        writer.Field(info.key);
    }
    writer.Field("error");
    writer.Field("error-input");
    for (const Check check : checks) {
        writer.Field(Describe(check).key);
    }
    if (study.HasChecks()) {
        writer.Field("verdict");
    }
    writer.EndRow();

    bool anyFailed = false;
    for (const study::StudyPoint& point : study.Points()) {
        const InputTexts inputs = study::PointInputs(study.Base(), sweep, point.value);
        if (sweep.sections) {
            writer.Field(point.value.text);
        }
        for (const Input input : columns) {
            writer.Field(InputText(inputs, input));
        }
        for (const ResultInfo& info : ResultTable) {
            const std::optional<std::string>& text = point.outcome.results.Text(info.result);
            const std::optional<double> number = point.outcome.results.Number(info.result);
            if (text && number) {
                writer.NumberField(*text, *number);
            } else {
                writer.Field(TextOrEmpty(text));
            }
        }
        writer.Field(TextOrEmpty(point.outcome.error));
        writer.Field(point.outcome.error_input ? Describe(*point.outcome.error_input).key : "");
        for (const CheckLine& line : point.checks.lines) {
            if (line.ratio) {
                writer.RatioField(FormatRatio(*line.ratio), *line.ratio);
            } else {
                writer.Field("");
            }
        }
        if (study.HasChecks()) {
            writer.VerdictField(point.checks.VerdictLine(), point.checks.verdict);
        }
        writer.EndRow();
        anyFailed = anyFailed || point.outcome.error.has_value();
    }
    return anyFailed;
}

}  // namespace srcbeam::table
