#include "cli/batch_run.h"

#include <array>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "calc/beam_run.h"
#include "cli/command_line.h"
#include "cli/csv_reader.h"
#include "cli/csv_writer.h"

namespace srcbeam::cli {
namespace {

class Batch {
public:
    explicit Batch(std::ostream& out) : writer_(out) {}

    // Raises a usage CommandError for a header that cannot be used.
    bool OnRow(std::vector<std::string>& fields, std::size_t line)
    {
        if (!header_read_) {
            header_read_ = true;
            ReadHeader(fields);
            return true;
        }
        for (const std::string& field : fields) {
            writer_.Field(field);
        }
        const auto [results, error] = Run(fields, line);
        for (std::size_t i = fields.size(); i < columns_.size(); ++i) {
            writer_.Field("");
        }
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(results.Text(info.result).value_or(""));
        }
        writer_.Field(error.value_or(""));
        writer_.EndRow();
        if (error) {
            any_failed_ = true;
        }
        return true;
    }

    [[nodiscard]] bool HeaderRead() const noexcept { return header_read_; }
    [[nodiscard]] bool AnyFailed() const noexcept { return any_failed_; }

private:
    void ReadHeader(const std::vector<std::string>& names)
    {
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
            columns_.push_back(*input);
        }
        for (const std::string& name : names) {
            writer_.Field(name);
        }
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(info.key);
        }
        writer_.Field("error");
        writer_.EndRow();
    }

    BeamOutcome Run(const std::vector<std::string>& fields, std::size_t line) const
    {
        if (fields.size() != columns_.size()) {
            BeamOutcome outcome;
            outcome.error = "line " + std::to_string(line) + ": " + std::to_string(fields.size()) +
                            " fields where the header has " + std::to_string(columns_.size());
            return outcome;
        }
        InputTexts inputs;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // An empty load cell counts as a load not given.
            if (!(IsLoad(columns_[i]) && fields[i].empty())) {
                inputs.Set(columns_[i], fields[i]);
            }
        }
        if (inputs.Has(Input::ConcreteGrade)) {
            if (auto problem = ConcreteTextProblem(inputs.Text(Input::ConcreteGrade))) {
                BeamOutcome outcome;
                outcome.error = std::move(problem);
                return outcome;
            }
        }
        TBeamState state;
        return RunBeam(inputs, state);
    }

    CsvWriter writer_;
    std::vector<Input> columns_;
    bool header_read_ = false;
    bool any_failed_ = false;
};

}  // namespace

ExitStatus RunBatch(std::istream& in, std::ostream& out)
{
    Batch batch(out);
    try {
        ReadCsv(in, [&batch](std::vector<std::string>& fields, std::size_t line) { return batch.OnRow(fields, line); });
    } catch (const CsvSyntaxError& error) {
        out.flush();
        throw CommandError(ExitStatus::BeamFailed, "malformed CSV at " + std::string(error.what()));
    }
    if (!batch.HeaderRead()) {
        throw UsageError("the CSV input has no header row");
    }
    return batch.AnyFailed() ? ExitStatus::BeamFailed : ExitStatus::Success;
}

ExitStatus RunBatch(const std::string& path, std::ostream& out)
{
    if (path == "-") {
        return RunBatch(std::cin, out);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("cannot open '" + path + "'");
    }
    return RunBatch(file, out);
}

}  // namespace srcbeam::cli
