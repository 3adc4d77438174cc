#include "cli/batch_run.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <variant>
#include <vector>

#include "calc/recorded_run.h"
#include "cli/beam_checks.h"
#include "cli/csv_reader.h"
#include "cli/csv_writer.h"
#include "cli/message_text.h"
#include "cli/section_key.h"
#include "cli/sheet_output.h"
#include "sections/section_inputs.h"

namespace srcbeam::cli {
namespace {

// A text not written is an empty cell; value_or("") would copy the text.
std::string_view TextOrEmpty(const std::optional<std::string>& text)
{
    return text ? std::string_view(*text) : std::string_view();
}

// The column of a standard section, which sets hs, bs, tw and tf.
struct SectionColumn {
    bool operator==(const SectionColumn& /*other*/) const = default;
};

// A header column: a beam input, a standard section, a check input or a title
// field.
using Column = std::variant<Input, SectionColumn, CheckInput, TitleField>;

std::optional<Column> FindColumn(std::string_view name)
{
    if (name == sections::SectionKey) {
        return SectionColumn{};
    }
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
    // The column a check text that could not be read came from.
    std::string_view check_error_key;
};

class Batch {
public:
    Batch(std::ostream& out, const BatchOptions& options) : writer_(out), options_(options) {}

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
        ++row_;
        // The input columns first: the calculation then takes the fields over.
        for (const std::string& field : record.fields) {
            writer_.Field(field);
        }
        for (std::size_t i = record.fields.size(); i < columns_.size(); ++i) {
            writer_.Field("");
        }
        RowTexts texts{{}, options_.checks, options_.title};
        RowRun run;
        Run(record, texts, run);
        // A row that failed says on which line it stands, as a malformed one does.
        std::string error;
        if (run.outcome.error) {
            any_failed_ = true;
            error = record.problem.empty() && record.fields.size() == columns_.size()
                        ? LinesText(record.first_line, record.last_line) + ": " + *run.outcome.error
                        : *run.outcome.error;
        }
        const std::string sheet = WriteRowSheet(texts, run, error);
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(TextOrEmpty(run.outcome.results.Text(info.result)));
        }
        writer_.Field(error);
        writer_.Field(run.outcome.error_input ? Describe(*run.outcome.error_input).key : run.check_error_key);
        if (options_.check) {
            WriteChecks(texts, run);
        }
        if (options_.sheet_directory) {
            writer_.Field(sheet);
        }
        writer_.EndRow();
    }

    void Finish() { writer_.Finish(); }

    [[nodiscard]] bool HeaderRead() const noexcept { return header_read_; }
    [[nodiscard]] bool AnyFailed() const noexcept { return any_failed_; }
    [[nodiscard]] std::size_t SheetsNotWritten() const noexcept { return sheets_not_written_; }

private:
    // The row's sheet, when the batch writes sheets and the row got as far as
    // the check texts; the file written, or none. A sheet that cannot be
    // written is the row's error and the batch goes on.
    std::string WriteRowSheet(const RowTexts& texts, const RowRun& run, std::string& error)
    {
        if (!options_.sheet_directory || !run.settings) {
            return {};
        }
        const std::string& member = texts.title[static_cast<std::size_t>(TitleField::Member)].value_or("");
        std::string path = *options_.sheet_directory + names_.Next(member, row_) + ".pdf";
        try {
            WriteSheet(path, {*run.settings, TitleOf(texts.title), run.beam, run.state});
        } catch (const CommandError& failure) {
            error = error.empty() ? failure.what() : error + "; " + failure.what();
            any_failed_ = true;
            ++sheets_not_written_;
            return {};
        }
        return path;
    }

    void ReadHeader(const std::vector<std::string>& names)
    {
        std::vector<Column> seen;
        for (const std::string& name : names) {
            const auto column = FindColumn(name);
            if (!column) {
                throw UsageError("unknown column '" + Abbreviated(name) + "' in the header");
            }
            if (std::find(seen.begin(), seen.end(), *column) != seen.end()) {
                throw UsageError("column '" + name + "' given twice in the header");
            }
            seen.push_back(*column);
            columns_.push_back(*column);
        }
        if (std::find(seen.begin(), seen.end(), Column(SectionColumn{})) != seen.end()) {
            std::vector<Input> inputs;
            for (const Column& column : seen) {
                if (const auto* input = std::get_if<Input>(&column)) {
                    inputs.push_back(*input);
                }
            }
            CheckSectionColumn(inputs);
        }
        for (const std::string& name : names) {
            writer_.Field(name);
        }
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(info.key);
        }
        writer_.Field("error");
        writer_.Field("error-input");
        if (options_.check) {
            for (const CheckInfo& info : CheckTable) {
                writer_.Field(info.key);
            }
            writer_.Field("verdict");
        }
        if (options_.sheet_directory) {
            writer_.Field("sheet");
        }
        writer_.EndRow();
    }

    // The error column is the error box text, with a long field text it
    // quotes abbreviated; the input columns repeat the field whole.
    void Run(CsvRecord& record, RowTexts& texts, RowRun& run) const
    {
        if (!record.problem.empty()) {
            run.outcome.error = LinesText(record.first_line, record.last_line) + ": " + std::string(record.problem);
            return;
        }
        if (record.fields.size() != columns_.size()) {
            run.outcome.error = LinesText(record.first_line, record.last_line) + ": " +
                                std::to_string(record.fields.size()) + " fields where the header has " +
                                std::to_string(columns_.size());
            return;
        }
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            std::string& field = record.fields[i];
            if (std::holds_alternative<SectionColumn>(columns_[i])) {
                if (auto problem = ExpandSectionCell(texts.inputs, field)) {
                    run.outcome.error = std::move(problem);
                    run.check_error_key = sections::SectionKey;
                    return;
                }
            } else if (const auto* input = std::get_if<Input>(&columns_[i])) {
                // An empty load cell counts as a load not given.
                if (!(IsLoad(*input) && field.empty())) {
                    texts.inputs.Set(*input, std::move(field));
                }
            } else if (const auto* check = std::get_if<CheckInput>(&columns_[i])) {
                // An empty cell leaves the command's text, if any.
                if (!field.empty()) {
                    texts.checks.Set(*check, std::move(field));
                }
            } else if (!field.empty()) {
                texts.title[static_cast<std::size_t>(std::get<TitleField>(columns_[i]))] = std::move(field);
            }
        }
        if (texts.inputs.Has(Input::ConcreteGrade)) {
            if (auto problem = ConcreteTextProblem(texts.inputs.Text(Input::ConcreteGrade))) {
                run.outcome.error = std::move(problem);
                run.outcome.error_input = Input::ConcreteGrade;
                return;
            }
        }
        try {
            run.settings = ReadCheckSettings(texts.checks);
        } catch (const CheckInputError& error) {
            run.outcome.error = error.what();
            run.check_error_key = Describe(error.Input()).key;
            return;
        }
        if (options_.sheet_directory) {
            run.beam = RunBeamRecorded(texts.inputs, run.state);
            run.outcome = run.beam.Outcome();
        } else {
            run.outcome = RunBeam(texts.inputs, run.state);
        }
        if (run.outcome.error && run.outcome.error_input) {
            const auto& given = texts.inputs.Given(*run.outcome.error_input);
            run.outcome.error =
                ReadableError(*run.outcome.error, given ? *given : texts.inputs.Text(*run.outcome.error_input));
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
    std::size_t sheets_not_written_ = 0;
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
            throw UsageError("with --csv, --sheet takes a directory ending in /, not '" +
                             Abbreviated(*invocation.sheet_path) + "'");
        }
        CheckSheetPath("sheet.pdf");
        options.sheet_directory = invocation.sheet_path;
    }
    return options;
}

ExitStatus RunBatch(std::istream& in, const std::string& source, std::ostream& out, const BatchOptions& options)
{
    Batch batch(out, options);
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
    // Every row is in the output; a sheet not written is still a file lost.
    if (batch.SheetsNotWritten() > 0) {
        throw CommandError(ExitStatus::InputOutput, std::to_string(batch.SheetsNotWritten()) +
                                                        " of the sheets could not be written; the error column of "
                                                        "their rows says why");
    }
    return batch.AnyFailed() ? ExitStatus::BeamFailed : ExitStatus::Success;
}

ExitStatus RunBatch(const std::string& path, std::ostream& out, const BatchOptions& options)
{
    if (path == "-") {
        return RunBatch(std::cin, "standard input", out, options);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw CommandError(ExitStatus::InputOutput, "cannot open '" + Abbreviated(path) + "': " + std::strerror(errno));
    }
    return RunBatch(file, "'" + Abbreviated(path) + "'", out, options);
}

}  // namespace srcbeam::cli
