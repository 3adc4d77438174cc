#include "cli/batch_run.h"

#include <array>
#include <fstream>
#include <iostream>
#include <optional>
#include <variant>
#include <vector>

#include "calc/recorded_run.h"
#include "cli/beam_checks.h"
#include "cli/csv_reader.h"
#include "cli/csv_writer.h"
#include "cli/sheet_output.h"

namespace srcbeam::cli {
namespace {

// A header column: a beam input, a check input or a title field.
using Column = std::variant<Input, CheckInput, TitleField>;

std::optional<Column> FindColumn(std::string_view name)
{
    if (const auto input = FindInput(name)) {
        return *input;
    }
    if (const auto check = FindCheckInput(name)) {
        return *check;
    }
    if (const auto field = FindTitleField(name)) {
        return *field;
    }
    return std::nullopt;
}

// One row's texts, starting from the command's check and title texts.
struct RowTexts {
    InputTexts inputs;
    CheckTexts checks;
    std::array<std::optional<std::string>, TitleFieldCount> title;
};

struct RowRun {
    TBeamState state;
    RecordedBeam beam;
    BeamOutcome outcome;
    std::optional<CheckSettings> settings;
};

class Batch {
public:
    Batch(std::ostream& out, const BatchOptions& options) : writer_(out), options_(options) {}

    // Raises a usage CommandError for a header that cannot be used.
    bool OnRow(std::vector<std::string>& fields, std::size_t line)
    {
        if (!header_read_) {
            header_read_ = true;
            ReadHeader(fields);
            return true;
        }
        ++row_;
        for (const std::string& field : fields) {
            writer_.Field(field);
        }
        RowTexts texts{{}, options_.checks, options_.title};
        RowRun run;
        Run(fields, line, texts, run);
        for (std::size_t i = fields.size(); i < columns_.size(); ++i) {
            writer_.Field("");
        }
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(run.outcome.results.Text(info.result).value_or(""));
        }
        writer_.Field(run.outcome.error.value_or(""));
        if (options_.check) {
            WriteChecks(texts, run);
        }
        writer_.EndRow();
        if (run.outcome.error) {
            any_failed_ = true;
        }
        if (options_.sheet_directory && run.settings) {
            const std::string& member = texts.title[static_cast<std::size_t>(TitleField::Member)].value_or("");
            WriteSheet(*options_.sheet_directory + names_.Next(member, row_) + ".pdf",
                       {*run.settings, TitleOf(texts.title), run.beam, run.state});
        }
        return true;
    }

    [[nodiscard]] bool HeaderRead() const noexcept { return header_read_; }
    [[nodiscard]] bool AnyFailed() const noexcept { return any_failed_; }

private:
    void ReadHeader(const std::vector<std::string>& names)
    {
        std::vector<Column> seen;
        for (const std::string& name : names) {
            const auto column = FindColumn(name);
            if (!column) {
                throw UsageError("unknown column '" + name + "' in the header");
            }
            if (std::find(seen.begin(), seen.end(), *column) != seen.end()) {
                throw UsageError("column '" + name + "' given twice in the header");
            }
            seen.push_back(*column);
            columns_.push_back(*column);
        }
        for (const std::string& name : names) {
            writer_.Field(name);
        }
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(info.key);
        }
        writer_.Field("error");
        if (options_.check) {
            for (const CheckInfo& info : CheckTable) {
                writer_.Field(info.key);
            }
            writer_.Field("verdict");
        }
        writer_.EndRow();
    }

    void Run(const std::vector<std::string>& fields, std::size_t line, RowTexts& texts, RowRun& run) const
    {
        if (fields.size() != columns_.size()) {
            run.outcome.error = "line " + std::to_string(line) + ": " + std::to_string(fields.size()) +
                                " fields where the header has " + std::to_string(columns_.size());
            return;
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (const auto* input = std::get_if<Input>(&columns_[i])) {
                // An empty load cell counts as a load not given.
                if (!(IsLoad(*input) && fields[i].empty())) {
                    texts.inputs.Set(*input, fields[i]);
                }
            } else if (const auto* check = std::get_if<CheckInput>(&columns_[i])) {
                // An empty cell leaves the command's text, if any.
                if (!fields[i].empty()) {
                    texts.checks.Set(*check, fields[i]);
                }
            } else if (!fields[i].empty()) {
                texts.title[static_cast<std::size_t>(std::get<TitleField>(columns_[i]))] = fields[i];
            }
        }
        if (texts.inputs.Has(Input::ConcreteGrade)) {
            if (auto problem = ConcreteTextProblem(texts.inputs.Text(Input::ConcreteGrade))) {
                run.outcome.error = std::move(problem);
                return;
            }
        }
        try {
            run.settings = ReadCheckSettings(texts.checks);
        } catch (const CheckInputError& error) {
            run.outcome.error = error.what();
            return;
        }
        if (options_.sheet_directory) {
            run.beam = RunBeamRecorded(texts.inputs, run.state);
            run.outcome = run.beam.Outcome();
        } else {
            run.outcome = RunBeam(texts.inputs, run.state);
        }
    }

    void WriteChecks(const RowTexts& texts, const RowRun& run)
    {
        if (!run.settings) {
            // The row never reached the calculation: nothing to check.
            for (std::size_t i = 0; i <= CheckTable.size(); ++i) {
                writer_.Field("");
            }
            return;
        }
        const CheckReport report = CheckBeam(*run.settings, texts.inputs, run.outcome, run.state);
        for (const CheckInfo& info : CheckTable) {
            writer_.Field(RatioText(report, info.check));
        }
        writer_.Field(report.VerdictLine());
    }

    CsvWriter writer_;
    const BatchOptions& options_;
    std::vector<Column> columns_;
    BatchSheetNames names_;
    std::size_t row_ = 0;
    bool header_read_ = false;
    bool any_failed_ = false;
};

}  // namespace

BatchOptions BatchOptionsOf(const Invocation& invocation)
{
    BatchOptions options;
    options.check = invocation.check;
    options.checks = invocation.checks;
    options.title = invocation.title;
    if (invocation.sheet_path) {
        if (!invocation.sheet_path->ends_with('/')) {
            throw UsageError("with --csv, --sheet takes a directory ending in /, not '" + *invocation.sheet_path + "'");
        }
        CheckSheetPath("sheet.pdf");
        options.sheet_directory = invocation.sheet_path;
    }
    return options;
}

ExitStatus RunBatch(std::istream& in, std::ostream& out, const BatchOptions& options)
{
    Batch batch(out, options);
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

ExitStatus RunBatch(const std::string& path, std::ostream& out, const BatchOptions& options)
{
    if (path == "-") {
        return RunBatch(std::cin, out, options);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw UsageError("cannot open '" + path + "'");
    }
    return RunBatch(file, out, options);
}

}  // namespace srcbeam::cli
