#pragma once
// Batch mode: one beam per CSV row, read as a case, run into a record and
// formatted as a CSV row or a JSON line. Both formats share the reading,
// the running and the exit status.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/beam_record.h"
#include "cli/command_line.h"
#include "cli/csv_reader.h"
#include "cli/exit_status.h"

namespace srcbeam::cli {

// What a batch does beside the results: the output format, the check
// columns, one sheet per row in a directory, and the check and title texts
// every row starts from.
struct BatchOptions {
    bool json = false;
    bool print_state = false;  // JSON: each object with its "state"
    // The check columns (CSV) or members (JSON); JSON has them too when the
    // header has a check column.
    bool check = false;
    std::optional<std::string> sheet_directory;
    BeamCase defaults;
    // The threads that read and run the rows; rows that write sheets run on
    // one, in order.
    std::size_t jobs = 1;
    // The bytes read at a time and handed to a thread: a few thousand rows,
    // so that handing blocks between threads costs nothing next to their
    // rows and the few blocks in flight keep memory flat.
    std::size_t block_bytes = std::size_t{128} * 1024;
};

[[nodiscard]] BatchOptions BatchOptionsOf(const Invocation& invocation);

// Where formatted rows go: the bytes of whole rows, in order.
using BatchSink = std::function<void(std::string_view bytes)>;

// Formats a batch: the header once, then each row's record.
class BatchOutput {
public:
    virtual ~BatchOutput() = default;
    // A formatter of the rows after the header, as this one formats them,
    // writing to sink: for rows run on another thread.
    [[nodiscard]] virtual std::unique_ptr<BatchOutput> ForRows(BatchSink sink) const = 0;
    // Rows formatted elsewhere, written after those formatted here.
    virtual void Append(std::string_view rows) = 0;
    // The header's names, and whether the rows carry their design checks.
    virtual void Header(const std::vector<std::string_view>& names, bool withChecks) = 0;
    // The row as read, before its fields go into the case.
    virtual void BeginRow(const CsvRecord& row) = 0;
    virtual void Row(const CsvRecord& row, const BeamRecord& record) = 0;
    // Writes what is still buffered; raises an InputOutput CommandError when
    // the stream fails.
    virtual void Finish() = 0;
    // The rows whose sheet could not be written; each is that row's error.
    [[nodiscard]] virtual std::size_t SheetsNotWritten() const noexcept { return 0; }
};

// The CSV rows: the input columns as read, the results, "error" and
// "error-input", then, with --check, the ratios and the verdict, then, with
// sheets, the file of each row's sheet.
[[nodiscard]] std::unique_ptr<BatchOutput> CsvBatchOutput(std::ostream& out, const BatchOptions& options);

// Checks one beam per CSV record (see --help) and writes the results.
// Returns BeamFailed when any record failed or was malformed. A header that
// cannot be used raises a usage CommandError or a ProblemError; an input that
// cannot be read to its end, or results that cannot be written, an
// InputOutput CommandError, after the rows already checked have been written.
ExitStatus RunBatch(const std::string& path, std::ostream& out, const BatchOptions& options = {});

// The same, reading from a stream that source names in messages.
ExitStatus RunBatch(std::istream& in, const std::string& source, std::ostream& out, const BatchOptions& options = {});

// The same, formatting the rows with output (a workbook, --xlsx).
ExitStatus RunBatch(std::istream& in, const std::string& source, BatchOutput& output, const BatchOptions& options);

}  // namespace srcbeam::cli
