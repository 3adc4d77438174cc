// The batch's results as an .xlsx workbook (workbook/xlsx_book.h).
//
// Rows are formatted on the batch's threads into the bytes of their cells,
// as the CSV rows are, and the sheet is laid out from them in input order
// when the batch is finished.
#include "cli/xlsx_output.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/design_checks.h"
#include "calc/results.h"
#include "cli/exit_status.h"
#include "cli/message_text.h"
#include "cli/record_text.h"
#include "filewrite/atomic_write.h"
#include "workbook/book_cells.h"
#include "workbook/xlsx_book.h"

namespace srcbeam::cli {
namespace {

using workbook::AppendCell;
using workbook::CellKind;
using workbook::InputNumber;
using workbook::NumberCell;

// Formats rows into the bytes of their cells.
class RowCells : public BatchOutput {
public:
    // The column count and the check flag may be placeholders until Header sets them.
    RowCells(BatchSink sink, std::size_t columns, bool withChecks)
        : sink_(std::move(sink)), columns_(columns), with_checks_(withChecks)
    {
    }

    // The copy takes the column count and check flag as they stand now, so Header has to run
    // first. Each copy has its own byte buffer, which lets several format rows at the same time.
    [[nodiscard]] std::unique_ptr<BatchOutput> ForRows(BatchSink sink) const override
    {
        return std::make_unique<RowCells>(std::move(sink), columns_, with_checks_);
    }

    void Append(std::string_view rows) override { sink_(rows); }

    void Header(const std::vector<std::string_view>& names, bool withChecks) override
    {
        columns_ = names.size();
        with_checks_ = withChecks;
    }

    // Starts the row's cells with its inputs. Nothing reaches the sink until Row is called for the
    // same record, so the two calls must come in pairs on one object.
    void BeginRow(const CsvRecord& row) override
    {
        bytes_.clear();
        for (const std::string_view field : row.fields) {
            // The typed text goes along with the number, so the cell keeps both.
            const std::optional<double> number = InputNumber(field);
            AppendCell(bytes_, {number ? CellKind::Number : CellKind::Text, number.value_or(0), field});
        }
        // A short row is padded to the header's width, or its results would slide left under input
        // captions: with 5 columns and 3 fields, two empty cells follow.
        for (std::size_t i = row.fields.size(); i < columns_; ++i) {
            AppendCell(bytes_, {});
        }
    }

    // Adds the cells in the order in which XlsxOutput::Header lists the names: results, error,
    // error-input, then ratios and verdict. Cells carry no column name, so a change to one order
    // needs the same change in the other.
    void Row(const CsvRecord& row, const BeamRecord& record) override
    {
        for (const ResultInfo& info : ResultTable) {
            const std::optional<std::string>& text = record.runs.ResultText(info.result);
            const std::optional<double> number = record.runs.ResultNumber(info.result);
            // A result with text but no number stays a text cell; one with neither still takes its
            // place as an empty cell.
            if (text && number) {
                AppendCell(bytes_, NumberCell(*text, *number));
            } else {
                AppendCell(bytes_, {CellKind::Text, 0, text ? std::string_view(*text) : std::string_view()});
            }
        }
        const std::string error = RowErrorText(record, row.first_line, row.last_line);
        AppendCell(bytes_, {CellKind::Text, 0, error});
        AppendCell(bytes_, {CellKind::Text, 0, ErrorKey(record)});
        if (with_checks_) {
            AppendChecks(record);
        }
        // The end mark goes in before the bytes are passed on, so the sink receives one whole row
        // per call.
        AppendCell(bytes_, {CellKind::RowEnd, 0, {}});
        sink_(bytes_);
    }

    void Finish() override {}

private:
    void AppendChecks(const BeamRecord& record)
    {
        // Looping over the table rather than the record's lines keeps every ratio in its own
        // column, even when the record lacks a check.
        for (const CheckInfo& info : CheckTable) {
            const auto line = std::find_if(record.checks.lines.begin(), record.checks.lines.end(),
                                           [&](const CheckLine& l) { return l.check == info.check; });
            if (record.settings && line != record.checks.lines.end() && line->ratio) {
                // A ratio that is not finite is empty, as in the CSV.
                AppendCell(bytes_, NumberCell({}, *line->ratio, CellKind::Ratio));
            } else {
                // A ratio without a value is empty, as in the CSV.
                AppendCell(bytes_, {});
            }
        }
        if (record.settings) {
            const std::string verdict = record.checks.VerdictLine();
            // The verdict's enum value travels as the cell's number beside the wording.
            AppendCell(bytes_,
                       {CellKind::Verdict, static_cast<double>(static_cast<int>(record.checks.verdict)), verdict});
        } else {
            AppendCell(bytes_, {});
        }
    }

    BatchSink sink_;
    std::size_t columns_;
    bool with_checks_;
    std::string bytes_;
};

// Collects the cell bytes of the whole batch and writes the workbook once, in Finish. Rows come in
// either through Row, by way of rows_, or already formatted through Append; both add to cells_, so
// the order of calls is the order of rows in the sheet.
class XlsxOutput final : public BatchOutput {
public:
    // The sink captures this, so the object must stay where it was built. It touches cells_ only
    // when a row arrives, after construction is complete.
    explicit XlsxOutput(std::string path)
        : path_(std::move(path)), rows_([this](std::string_view bytes) { cells_ += bytes; }, 0, false)
    {
    }

    [[nodiscard]] std::unique_ptr<BatchOutput> ForRows(BatchSink sink) const override
    {
        return rows_.ForRows(std::move(sink));
    }
    void Append(std::string_view rows) override { cells_ += rows; }
    void Header(const std::vector<std::string_view>& names, bool withChecks) override
    {
        // Passed on so that rows_, and the formatters ForRows later copies from it, know the width
        // and whether checks follow.
        rows_.Header(names, withChecks);
        header_.assign(names.begin(), names.end());
        for (const ResultInfo& info : ResultTable) {
            header_.emplace_back(info.key);
        }
        header_.emplace_back("error");
        header_.emplace_back("error-input");
        if (withChecks) {
            for (const CheckInfo& info : CheckTable) {
                header_.emplace_back(info.key);
            }
            header_.emplace_back("verdict");
        }
    }
    void BeginRow(const CsvRecord& row) override { rows_.BeginRow(row); }
    void Row(const CsvRecord& row, const BeamRecord& record) override { rows_.Row(row, record); }

    void Finish() override
    {
        // The flag is set before writing, so a second call does nothing, even after a first that
        // failed.
        if (finished_) {
            return;
        }
        finished_ = true;
        WriteWorkbook(path_, [this] { workbook::WriteSheet(path_, header_, cells_); });
    }

private:
    std::string path_;
    RowCells rows_;
    std::vector<std::string> header_;
    std::string cells_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<BatchOutput> XlsxBatchOutput(const std::string& path)
{
    return std::make_unique<XlsxOutput>(path);
}

// Only the two writer errors are reworded; other exceptions, such as std::bad_alloc, pass through
// unchanged.
void WriteWorkbook(const std::string& path, const std::function<void()>& write)
{
    const auto fail = [&path](const std::string& reason) {
        return CommandError(ExitStatus::InputOutput,
                            "cannot write the workbook '" + Abbreviated(path) + "': " + reason);
    };
    try {
        write();
    } catch (const workbook::WorkbookError& error) {
        throw fail(error.what());
    } catch (const filewrite::WriteError& error) {
        throw fail(error.what());
    }
}

}  // namespace srcbeam::cli
