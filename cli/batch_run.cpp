#include "cli/batch_run.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "calc/beam_run.h"
#include "cli/command_line.h"
#include "cli/csv_reader.h"
#include "cli/csv_writer.h"
#include "cli/message_text.h"

namespace srcbeam::cli {
namespace {

// A text not written is an empty cell; value_or("") would copy the text.
std::string_view TextOrEmpty(const std::optional<std::string>& text)
{
    return text ? std::string_view(*text) : std::string_view();
}

class Batch {
public:
    explicit Batch(std::ostream& out) : writer_(out) {}

    // Raises a usage CommandError for a header that cannot be used.
    void OnRecord(CsvRecord& record)
    {
        if (!header_read_) {
            if (!record.problem.empty()) {
                throw UsageError("the header row is malformed: " + LinesText(record.first_line, record.last_line) +
                                 ": " + std::string(record.problem));
            }
            header_read_ = true;
            ReadHeader(record.fields);
            return;
        }
        // The input columns first: the calculation then takes the fields over.
        for (const std::string& field : record.fields) {
            writer_.Field(field);
        }
        for (std::size_t i = record.fields.size(); i < columns_.size(); ++i) {
            writer_.Field("");
        }
        const BeamOutcome outcome = Run(record);
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(TextOrEmpty(outcome.results.Text(info.result)));
        }
        writer_.Field(TextOrEmpty(outcome.error));
        writer_.Field(outcome.error_input ? Describe(*outcome.error_input).key : "");
        writer_.EndRow();
        if (outcome.error) {
            any_failed_ = true;
        }
    }

    void Finish() { writer_.Finish(); }

    [[nodiscard]] bool HeaderRead() const noexcept { return header_read_; }
    [[nodiscard]] bool AnyFailed() const noexcept { return any_failed_; }

private:
    void ReadHeader(const std::vector<std::string>& names)
    {
        std::array<bool, InputCount> seen{};
        for (const std::string& name : names) {
            const auto input = FindInput(name);
            if (!input) {
                throw UsageError("unknown column '" + Abbreviated(name) + "' in the header");
            }
            if (seen[Index(*input)]) {
                throw UsageError("column '" + name + "' given twice in the header");
            }
            seen[Index(*input)] = true;
            columns_.push_back(*input);
        }
        for (const std::string& name : names) {
            writer_.Field(name);
        }
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(info.key);
        }
        writer_.Field("error");
        writer_.Field("error-input");
        writer_.EndRow();
    }

    // The error column is the error box text, with a long field text it
    // quotes abbreviated; the input columns repeat the field whole.
    BeamOutcome Run(CsvRecord& record) const
    {
        BeamOutcome outcome;
        if (!record.problem.empty()) {
            outcome.error = LinesText(record.first_line, record.last_line) + ": " + std::string(record.problem);
            return outcome;
        }
        if (record.fields.size() != columns_.size()) {
            outcome.error = LinesText(record.first_line, record.last_line) + ": " +
                            std::to_string(record.fields.size()) + " fields where the header has " +
                            std::to_string(columns_.size());
            return outcome;
        }
        InputTexts inputs;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            // An empty load cell counts as a load not given.
            if (!(IsLoad(columns_[i]) && record.fields[i].empty())) {
                inputs.Set(columns_[i], std::move(record.fields[i]));
            }
        }
        if (inputs.Has(Input::ConcreteGrade)) {
            if (auto problem = ConcreteTextProblem(inputs.Text(Input::ConcreteGrade))) {
                outcome.error = std::move(problem);
                outcome.error_input = Input::ConcreteGrade;
                return outcome;
            }
        }
        TBeamState state;
        outcome = RunBeam(inputs, state);
        if (outcome.error && outcome.error_input) {
            const auto& given = inputs.Given(*outcome.error_input);
            outcome.error = ReadableError(*outcome.error, given ? *given : inputs.Text(*outcome.error_input));
        }
        return outcome;
    }

    CsvWriter writer_;
    std::vector<Input> columns_;
    bool header_read_ = false;
    bool any_failed_ = false;
};

}  // namespace

ExitStatus RunBatch(std::istream& in, const std::string& source, std::ostream& out)
{
    Batch batch(out);
    try {
        ReadCsv(in, source, [&batch](CsvRecord& record) { batch.OnRecord(record); });
    } catch (const CsvInputError& error) {
        // The rows checked so far are results too.
        batch.Finish();
        throw CommandError(ExitStatus::InputOutput, error.what());
    }
    if (!batch.HeaderRead()) {
        throw UsageError("the CSV input has no header row");
    }
    batch.Finish();
    return batch.AnyFailed() ? ExitStatus::BeamFailed : ExitStatus::Success;
}

ExitStatus RunBatch(const std::string& path, std::ostream& out)
{
    if (path == "-") {
        return RunBatch(std::cin, "standard input", out);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("cannot open '" + Abbreviated(path) + "': " + std::strerror(errno));
    }
    return RunBatch(file, "'" + Abbreviated(path) + "'", out);
}

}  // namespace srcbeam::cli
