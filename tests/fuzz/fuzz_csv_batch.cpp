// The CSV batch: any bytes as the input file. The batch ends with one of its
// exit statuses or a command error and never crashes; every input line is
// accounted for; and an output stream that fails is always reported.
//
// The first byte picks after how many output bytes the output fails (0: it
// never does); the rest is the input.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

#include "calc/decimal_separator.h"
#include "calc/problem.h"
#include "cli/batch_run.h"
#include "cli/csv_reader.h"

namespace {

using namespace srcbeam::cli;

// An output that takes a limited number of bytes, like a nearly full disk.
class FailingAfter : public std::streambuf {
public:
    explicit FailingAfter(std::size_t capacity) : capacity_(capacity) {}
    [[nodiscard]] const std::string& Written() const { return written_; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        if (capacity_ != 0 && written_.size() + static_cast<std::size_t>(count) > capacity_) {
            return 0;
        }
        written_.append(text, static_cast<std::size_t>(count));
        return count;
    }

private:
    std::size_t capacity_;
    std::string written_;
};

// The lines of the input, counting CR, LF and CRLF line ends, and the lines
// that hold anything but line ends.
struct LineCount {
    std::size_t lines = 0;
    std::size_t last_non_blank = 0;
};

LineCount CountLines(const std::string& text)
{
    LineCount count;
    std::size_t line = 1;
    bool has_bytes = false;
    // The byte order mark is no content.
    for (std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            ++line;
            has_bytes = false;
            continue;
        }
        if (!has_bytes) {
            has_bytes = true;
            count.last_non_blank = line;
        }
    }
    count.lines = line;
    return count;
}

[[noreturn]] void Fail()
{
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    srcbeam::SetDecimalSeparator(".");
    const std::size_t capacity = static_cast<std::size_t>(data[0]) * 16;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    // The reader on its own: the records tile the non-blank lines in order,
    // up to the first line an error names as not checked.
    std::size_t next_line = 1;
    std::size_t records = 0;
    bool stopped = false;
    {
        std::istringstream in(input);
        try {
            ReadCsv(in, "fuzz input", [&](CsvRecord& record) {
                if (record.first_line < next_line || record.last_line < record.first_line ||
                    (!record.problem.empty() && !record.fields.empty())) {
                    Fail();
                }
                next_line = record.last_line + 1;
                ++records;
            });
        } catch (const CsvInputError&) {
            stopped = true;
        }
    }
    if (!stopped && next_line <= CountLines(input).last_non_blank && input.size() <= MaxRowBytes) {
        // A line after the last record that holds anything was dropped.
        Fail();
    }

    // The batch: one output row per record after the header, unless the
    // output failed, which must then be reported.
    FailingAfter sink(capacity);
    std::ostream out(&sink);
    std::istringstream in(input);
    bool write_failed = false;
    try {
        const ExitStatus status = RunBatch(in, "fuzz input", out);
        if (status != ExitStatus::Success && status != ExitStatus::BeamFailed) {
            Fail();
        }
    } catch (const CommandError& error) {
        write_failed = std::string(error.what()).starts_with("cannot write results");
        if (error.Status() == ExitStatus::Usage || write_failed) {
            return 0;
        }
        if (error.Status() != ExitStatus::InputOutput) {
            Fail();
        }
    } catch (const srcbeam::ProblemError&) {
        // A header column that names no field, or one twice: a usage error.
        return 0;
    }
    if (!out) {
        // The stream failed and the batch did not say so.
        Fail();
    }
    std::size_t output_records = 0;
    std::istringstream written(sink.Written());
    ReadCsv(written, "output", [&](CsvRecord& record) {
        if (!record.problem.empty()) {
            Fail();
        }
        ++output_records;
    });
    if (output_records != records) {
        Fail();
    }
    return 0;
}
