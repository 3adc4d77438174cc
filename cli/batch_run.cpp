#include "cli/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "calc/fpu_environment.h"
#include "cli/case_reader.h"
#include "cli/checked_output.h"
#include "cli/csv_blocks.h"
#include "cli/json_output.h"
#include "cli/json_run.h"
#include "cli/message_text.h"
#include "cli/ordered_blocks.h"
#include "cli/record_text.h"
#include "cli/sheet_output.h"
#include "table/csv_writer.h"

namespace srcbeam::cli {
namespace {

// A text not written is an empty cell; value_or("") would copy the text.
std::string_view TextOrEmpty(const std::optional<std::string>& text)
{
    return text ? std::string_view(*text) : std::string_view();
}

class CsvOutput final : public BatchOutput {
public:
    // Flushes out at the end when given.
    CsvOutput(BatchSink sink, std::ostream* out, const BatchOptions& options)
        : out_(out), writer_(std::move(sink)), options_(options)
    {
    }

    [[nodiscard]] std::unique_ptr<BatchOutput> ForRows(BatchSink sink) const override
    {
        auto rows = std::make_unique<CsvOutput>(std::move(sink), nullptr, options_);
        rows->columns_ = columns_;
        rows->with_checks_ = with_checks_;
        return rows;
    }

    void Append(std::string_view rows) override { writer_.Append(rows); }

    void Header(const std::vector<std::string_view>& names, bool withChecks) override
    {
        columns_ = names.size();
        with_checks_ = withChecks;
        for (const std::string_view name : names) {
            writer_.Field(name);
        }
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(info.key);
        }
        writer_.Field("error");
        writer_.Field("error-input");
        if (with_checks_) {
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

    // The input columns first, whole: the case then takes the fields over.
    void BeginRow(const CsvRecord& row) override
    {
        if (!row.plain_line.empty()) {
            writer_.Fields(row.plain_line);
        } else {
            for (const std::string_view field : row.fields) {
                writer_.Field(field);
            }
        }
        for (std::size_t i = row.fields.size(); i < columns_; ++i) {
            writer_.Field("");
        }
    }

    void Row(const CsvRecord& row, const BeamRecord& record) override
    {
        ++row_;
        // A row that failed says on which line it stands, as a malformed one
        // does by its problem.
        std::string error = RowErrorText(record, row.first_line, row.last_line);
        const std::string sheet = WriteRowSheet(record, LinesText(row.first_line, row.last_line), error);
        for (const ResultInfo& info : ResultTable) {
            writer_.Field(TextOrEmpty(record.runs.ResultText(info.result)));
        }
        writer_.Field(error);
        writer_.Field(ErrorKey(record));
        if (with_checks_) {
            WriteChecks(record);
        }
        if (options_.sheet_directory) {
            writer_.Field(sheet);
        }
        writer_.EndRow();
    }

    void Finish() override
    {
        writer_.Finish();
        if (out_ != nullptr) {
            FlushChecked(*out_);
        }
    }

    [[nodiscard]] std::size_t SheetsNotWritten() const noexcept override { return sheets_not_written_; }

private:
    // The row's sheet, when the batch writes sheets and the row got as far as
    // the check texts; the file written, or none. A sheet that cannot be
    // written is the row's error, after its line as every row error, and the
    // batch goes on.
    std::string WriteRowSheet(const BeamRecord& record, const std::string& lines, std::string& error)
    {
        if (!options_.sheet_directory || !record.settings) {
            return {};
        }
        const std::string& member = record.beam.title[static_cast<std::size_t>(TitleField::Member)].value_or("");
        std::string path = *options_.sheet_directory + names_.Next(member, row_) + ".pdf";
        try {
            WriteSheet(path, record);
        } catch (const CommandError& failure) {
            error = (error.empty() ? lines + ": " : error + "; ") + failure.what();
            ++sheets_not_written_;
            return {};
        }
        return path;
    }

    void WriteChecks(const BeamRecord& record)
    {
        if (!record.settings) {
            // The row never reached the calculation: nothing to check.
            for (std::size_t i = 0; i <= CheckTable.size(); ++i) {
                writer_.Field("");
            }
            return;
        }
        for (const CheckInfo& info : CheckTable) {
            writer_.Field(RatioText(record.checks, info.check));
        }
        writer_.Field(record.checks.VerdictLine());
    }

    std::ostream* out_;
    table::CsvWriter writer_;
    const BatchOptions& options_;
    std::size_t columns_ = 0;
    bool with_checks_ = false;
    BatchSheetNames names_;
    std::size_t row_ = 0;
    std::size_t sheets_not_written_ = 0;
};

// Runs the data rows: reads each into a case, runs it and formats it.
class RowRunner {
public:
    RowRunner(const std::vector<CaseColumn>& columns, const BatchOptions& options, bool withChecks)
        : columns_(columns), options_(options), with_checks_(withChecks)
    {
    }

    // Returns whether the row failed or was malformed.
    bool Run(CsvRecord& row, BatchOutput& output) const
    {
        output.BeginRow(row);
        // The sheets need every step; the other outputs the outcome alone.
        // Only the check columns or members and the sheets show the checks.
        const RecordDetail detail = options_.sheet_directory ? RecordDetail::Steps : RecordDetail::Outcome;
        const CheckDetail checks =
            with_checks_ || options_.sheet_directory ? CheckDetail::Evaluated : CheckDetail::Skipped;
        const BeamRecord record = RunRow(row, detail, checks);
        output.Row(row, record);
        return record.problem || record.runs.Stopped() != nullptr;
    }

private:
    // Built in place: a record or a case moved is some thirty texts moved.
    BeamRecord RunRow(CsvRecord& row, RecordDetail detail, CheckDetail checks) const
    {
        BeamRecord record;
        record.problem = ReadRow(columns_, row, options_.defaults, record.beam);
        if (!record.problem) {
            RunCaseInPlace(record, detail, checks);
        }
        return record;
    }

    const std::vector<CaseColumn>& columns_;
    const BatchOptions& options_;
    bool with_checks_;
};

// JSON carries the checks whenever a check text is given, as a column too.
bool HasCheckColumn(const std::vector<CaseColumn>& columns)
{
    return std::any_of(columns.begin(), columns.end(), [](const CaseColumn& column) {
        const auto* field = std::get_if<CaseField>(&column);
        return field != nullptr && std::holds_alternative<CheckInput>(*field);
    });
}

// What a thread running blocks keeps: its formatter, and where the formatter's
// bytes go for the block in hand.
struct ThreadRows {
    BlockResult* into = nullptr;
    std::string_view block;  // the bytes of the block in hand
    std::unique_ptr<BatchOutput> output;

    // A huge input cell echoed as read stays in the block, which outlives the
    // result, instead of being copied into it.
    void Take(std::string_view bytes) const
    {
        constexpr std::size_t LongEcho = std::size_t{64} * 1024;
        const std::less_equal<const char*> before;
        if (bytes.size() >= LongEcho && before(block.data(), bytes.data()) &&
            before(bytes.data() + bytes.size(), block.data() + block.size())) {
            into->echoed.push_back({into->output.size(), bytes});
        } else {
            into->output += bytes;
        }
    }
};

// Hands a block's result to output in order: its text with the echoed runs
// of the block between.
void AppendResult(BatchOutput& output, const BlockResult& result)
{
    const std::string_view text = result.output;
    std::size_t from = 0;
    for (const BlockResult::Echo& echo : result.echoed) {
        if (echo.at > from) {
            output.Append(text.substr(from, echo.at - from));
        }
        output.Append(echo.bytes);
        from = echo.at;
    }
    output.Append(text.substr(from));
}

class Batch {
public:
    Batch(BatchOutput& output, const BatchOptions& options) : output_(output), options_(options) {}

    // Raises a usage CommandError or a ProblemError for a header that cannot
    // be used.
    void OnRecord(CsvRecord& row)
    {
        if (!header_read_) {
            if (!row.problem.empty()) {
                throw UsageError("the header row is malformed: " + LinesText(row.first_line, row.last_line) + ": " +
                                 std::string(row.problem));
            }
            columns_ = ReadHeader(row.fields);
            header_read_ = true;
            with_checks_ = options_.check || (options_.json && HasCheckColumn(columns_));
            output_.Header(row.fields, with_checks_);
            return;
        }
        if (RowRunner(columns_, options_, with_checks_).Run(row, output_)) {
            any_failed_ = true;
        }
    }

    // The rows of the blocks after the header, on the threads the options
    // give, written in order; raises the error that ended the reading after
    // the rows before it.
    void RunBlocks(CsvBlockReader& blocks, std::string_view source)
    {
        const RowRunner runner(columns_, options_, with_checks_);
        const MakeBlockWork make_work = [&]() -> BlockWork {
            // Each thread formats its rows with a formatter of its own, kept
            // with its buffer from block to block, into the result of the
            // block in hand.
            auto rows = std::make_shared<ThreadRows>();
            rows->output =
                output_.ForRows([thread_rows = rows.get()](std::string_view bytes) { thread_rows->Take(bytes); });
            return [&runner, source, rows](const CsvBlock& block, BlockResult& result) {
                // The floating-point state is each thread's own: every block
                // starts from the environment the program sets at start-up.
                ResetFloatingPointEnvironment();
                rows->into = &result;
                rows->block = block.bytes;
                try {
                    ReadCsvBlock(block, source, [&](CsvRecord& row) {
                        if (runner.Run(row, *rows->output)) {
                            result.any_failed = true;
                        }
                    });
                } catch (...) {
                    result.error = std::current_exception();
                }
                rows->output->Finish();
            };
        };
        RunBlocksInOrder(blocks, options_.jobs, make_work, [this](BlockResult& result) {
            AppendResult(output_, result);
            any_failed_ = any_failed_ || result.any_failed;
            if (result.error) {
                std::rethrow_exception(result.error);
            }
        });
    }

    [[nodiscard]] bool HeaderRead() const noexcept { return header_read_; }
    [[nodiscard]] bool AnyFailed() const noexcept { return any_failed_; }

private:
    BatchOutput& output_;
    const BatchOptions& options_;
    std::vector<CaseColumn> columns_;
    bool with_checks_ = false;
    bool header_read_ = false;
    bool any_failed_ = false;
};

}  // namespace

std::unique_ptr<BatchOutput> CsvBatchOutput(std::ostream& out, const BatchOptions& options)
{
    return std::make_unique<CsvOutput>([&out](std::string_view bytes) { WriteChecked(out, bytes); }, &out, options);
}

BatchOptions BatchOptionsOf(const Invocation& invocation)
{
    BatchOptions options;
    options.json = invocation.json;
    options.print_state = invocation.print_state;
    options.check = invocation.check || (invocation.json && AnyCheckGiven(invocation.beam.checks));
    // Without a count, one thread per core.
    options.jobs = invocation.jobs.value_or(std::max(1U, std::thread::hardware_concurrency()));
    options.defaults.checks = invocation.beam.checks;
    options.defaults.title = invocation.beam.title;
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
    const std::unique_ptr<BatchOutput> output =
        options.json ? JsonBatchOutput(out, options.print_state) : CsvBatchOutput(out, options);
    return RunBatch(in, source, *output, options);
}

ExitStatus RunBatch(std::istream& in, const std::string& source, BatchOutput& output, const BatchOptions& options)
{
    Batch batch(output, options);
    try {
        CsvBlockReader blocks(in, options.block_bytes);
        const CsvRecordHandler handler = [&batch](CsvRecord& record) { batch.OnRecord(record); };
        // The header, and the rows of its block, on this thread; the rows
        // after it on the threads asked for, unless they write sheets.
        while (!batch.HeaderRead()) {
            std::optional<CsvBlock> block = blocks.Next();
            if (!block) {
                break;
            }
            ReadCsvBlock(*block, source, handler);
        }
        if (options.sheet_directory) {
            while (std::optional<CsvBlock> block = blocks.Next()) {
                ReadCsvBlock(*block, source, handler);
            }
        } else if (batch.HeaderRead()) {
            batch.RunBlocks(blocks, source);
        }
    } catch (const CsvInputError& error) {
        // The rows checked so far are results too.
        output.Finish();
        throw CommandError(ExitStatus::InputOutput, error.what());
    }
    if (!batch.HeaderRead()) {
        throw UsageError("the CSV input has no header row");
    }
    output.Finish();
    // Every row is in the output; a sheet not written is still a file lost.
    if (output.SheetsNotWritten() > 0) {
        throw CommandError(ExitStatus::InputOutput, std::to_string(output.SheetsNotWritten()) +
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
