#include "cli/json_run.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "calc/beam_run.h"
#include "cli/checked_output.h"
#include "cli/csv_reader.h"
#include "cli/json_output.h"
#include "cli/message_text.h"
#include "cli/section_key.h"
#include "sections/section_inputs.h"

namespace srcbeam::cli {
namespace {

// The input columns; none in the place of the section column.
std::vector<std::optional<Input>> HeaderColumns(const std::vector<std::string>& names)
{
    std::vector<std::optional<Input>> columns;
    std::vector<Input> inputs;
    std::array<bool, InputCount> seen{};
    bool section = false;
    for (const std::string& name : names) {
        if (name == sections::SectionKey) {
            if (section) {
                throw UsageError("column '" + name + "' given twice in the header");
            }
            section = true;
            columns.emplace_back();
            continue;
        }
        const auto input = FindInput(name);
        if (!input) {
            throw UsageError("unknown column '" + Abbreviated(name) + "' in the header");
        }
        if (seen[Index(*input)]) {
            throw UsageError("column '" + Abbreviated(name) + "' given twice in the header");
        }
        seen[Index(*input)] = true;
        columns.emplace_back(*input);
        inputs.push_back(*input);
    }
    if (section) {
        CheckSectionColumn(inputs);
    }
    return columns;
}

// The error text of a failed calculation, quoting a long field abbreviated.
void MakeReadable(BeamOutcome& outcome, const InputTexts& inputs)
{
    if (outcome.error && outcome.error_input) {
        outcome.error = ReadableError(*outcome.error, inputs.Text(*outcome.error_input));
    }
}

// One record: the object of the beam with its first line in front. A
// malformed record is an object with its error, like a failed row.
bool RunRecord(const std::vector<std::optional<Input>>& columns, CsvRecord& record, bool withState, std::ostream& out)
{
    InputTexts inputs;
    BeamOutcome outcome;
    TBeamState state;
    if (!record.problem.empty()) {
        outcome.error = LinesText(record.first_line, record.last_line) + ": " + std::string(record.problem);
    } else if (record.fields.size() != columns.size()) {
        outcome.error = LinesText(record.first_line, record.last_line) + ": " + std::to_string(record.fields.size()) +
                        " fields where the header has " + std::to_string(columns.size());
    } else {
        std::optional<std::string> sectionProblem;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            if (!columns[i]) {
                sectionProblem = ExpandSectionCell(inputs, record.fields[i]);
            } else if (!(IsLoad(*columns[i]) && record.fields[i].empty())) {
                // An empty load cell counts as a load not given.
                inputs.Set(*columns[i], std::move(record.fields[i]));
            }
        }
        const auto problem =
            inputs.Has(Input::ConcreteGrade) ? ConcreteTextProblem(inputs.Text(Input::ConcreteGrade)) : std::nullopt;
        if (sectionProblem) {
            outcome.error = std::move(sectionProblem);
        } else if (problem) {
            outcome.error = problem;
            outcome.error_input = Input::ConcreteGrade;
        } else {
            outcome = RunBeam(inputs, state);
            MakeReadable(outcome, inputs);
        }
    }
    const std::string beam = BeamJson(inputs, outcome, state, withState);
    WriteChecked(out, "{\"line\":" + std::to_string(record.first_line) + "," + beam.substr(1) + "\n");
    return !outcome.error;
}

ExitStatus RunBatchJson(std::istream& in, const std::string& source, bool withState, std::ostream& out)
{
    std::optional<std::vector<std::optional<Input>>> columns;
    bool anyFailed = false;
    try {
        ReadCsv(in, source, [&](CsvRecord& record) {
            if (columns) {
                anyFailed = !RunRecord(*columns, record, withState, out) || anyFailed;
            } else if (!record.problem.empty()) {
                throw UsageError("the header row is malformed: " + LinesText(record.first_line, record.last_line) +
                                 ": " + std::string(record.problem));
            } else {
                columns = HeaderColumns(record.fields);
            }
        });
    } catch (const CsvInputError& error) {
        // The objects written so far are results too.
        FlushChecked(out);
        throw CommandError(ExitStatus::InputOutput, error.what());
    }
    if (!columns) {
        throw UsageError("the CSV input has no header row");
    }
    FlushChecked(out);
    return anyFailed ? ExitStatus::BeamFailed : ExitStatus::Success;
}

}  // namespace

ExitStatus RunSingleJson(const Invocation& invocation, std::ostream& out, std::ostream& err)
{
    TBeamState state;
    BeamOutcome outcome = RunBeam(invocation.inputs, state);
    MakeReadable(outcome, invocation.inputs);
    WriteChecked(out, BeamJson(invocation.inputs, outcome, state, invocation.print_state) + '\n');
    FlushChecked(out);
    if (outcome.error) {
        err << EscapeControls(*outcome.error) << '\n';
        if (outcome.error_input) {
            err << "in: " << Describe(*outcome.error_input).key << '\n';
        }
        return ExitStatus::BeamFailed;
    }
    return ExitStatus::Success;
}

ExitStatus RunBatchJson(const std::string& path, bool withState, std::ostream& out)
{
    if (path == "-") {
        return RunBatchJson(std::cin, "standard input", withState, out);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw CommandError(ExitStatus::InputOutput, "cannot open '" + Abbreviated(path) + "': " + std::strerror(errno));
    }
    return RunBatchJson(file, "'" + Abbreviated(path) + "'", withState, out);
}

}  // namespace srcbeam::cli
