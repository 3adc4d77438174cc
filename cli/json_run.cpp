#include "cli/json_run.h"

#include <fstream>
#include <iostream>

#include "calc/beam_run.h"
#include "cli/csv_reader.h"
#include "cli/json_output.h"

namespace srcbeam::cli {
namespace {

std::vector<Input> HeaderColumns(const std::vector<std::string>& names)
{
    std::vector<Input> columns;
    std::array<bool, InputCount> seen{};
    for (const std::string& name : names) {
        const auto input = FindInput(name);
        if (!input) {
            throw UsageError("unknown column '" + name + "' in the header");
        }
        if (seen[Index(*input)]) {
            throw UsageError("column '" + name + "' given twice in the header");
        }
        seen[Index(*input)] = true;
        columns.push_back(*input);
    }
    return columns;
}

// One data row: the object of the beam with its line in front.
bool RunRow(const std::vector<Input>& columns, const std::vector<std::string>& fields, std::size_t line, bool withState,
            std::ostream& out)
{
    InputTexts inputs;
    BeamOutcome outcome;
    TBeamState state;
    if (fields.size() != columns.size()) {
        outcome.error = "line " + std::to_string(line) + ": " + std::to_string(fields.size()) +
                        " fields where the header has " + std::to_string(columns.size());
    } else {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // An empty load cell counts as a load not given.
            if (!(IsLoad(columns[i]) && fields[i].empty())) {
                inputs.Set(columns[i], fields[i]);
            }
        }
        const auto problem =
            inputs.Has(Input::ConcreteGrade) ? ConcreteTextProblem(inputs.Text(Input::ConcreteGrade)) : std::nullopt;
        if (problem) {
            outcome.error = problem;
        } else {
            outcome = RunBeam(inputs, state);
        }
    }
    const std::string beam = BeamJson(inputs, outcome, state, withState);
    out << "{\"line\":" << line << "," << std::string_view(beam).substr(1) << '\n';
    return !outcome.error;
}

ExitStatus RunBatchJson(std::istream& in, bool withState, std::ostream& out)
{
    std::optional<std::vector<Input>> columns;
    bool anyFailed = false;
    try {
        ReadCsv(in, [&](std::vector<std::string>& fields, std::size_t line) {
            if (!columns) {
                columns = HeaderColumns(fields);
            } else if (!RunRow(*columns, fields, line, withState, out)) {
                anyFailed = true;
            }
            return true;
        });
    } catch (const CsvSyntaxError& error) {
        out.flush();
        throw CommandError(ExitStatus::BeamFailed, "malformed CSV at " + std::string(error.what()));
    }
    if (!columns) {
        throw UsageError("the CSV input has no header row");
    }
    return anyFailed ? ExitStatus::BeamFailed : ExitStatus::Success;
}

}  // namespace

ExitStatus RunSingleJson(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    TBeamState state;
    const BeamOutcome outcome = RunBeam(invocation.inputs, state);
    out << BeamJson(invocation.inputs, outcome, state, invocation.print_state) << '\n';
    if (outcome.error) {
        err << *outcome.error << '\n';
        return ExitStatus::BeamFailed;
    }
    return ExitStatus::Success;
}

ExitStatus RunBatchJson(const std::string& path, bool withState, std::ostream& out)
{
    if (path == "-") {
        return RunBatchJson(std::cin, withState, out);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("cannot open '" + path + "'");
    }
    return RunBatchJson(file, withState, out);
}

}  // namespace srcbeam::cli
