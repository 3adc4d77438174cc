#include "cli/csv_writer.h"

#include <ostream>

#include "cli/checked_output.h"

namespace srcbeam::cli {
namespace {

// Large enough that writing costs little next to the calculation, small
// enough that a full disk is noticed soon.
constexpr std::size_t WriteBlockSize = std::size_t{64} * 1024;

// Whether a field must be quoted. One pass over the text: find_first_of
// would call memchr on the four special characters for every character.
bool NeedsQuotes(std::string_view text) noexcept
{
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

}  // namespace

void CsvWriter::Field(std::string_view text)
{
    if (row_started_) {
        buffer_ += ',';
    }
    row_started_ = true;
    if (!NeedsQuotes(text)) {
        if (text.size() >= WriteBlockSize) {
            // A huge field goes out as it is, not through a copy.
            WriteChecked(out_, buffer_);
            buffer_.clear();
            WriteChecked(out_, text);
        } else {
            buffer_ += text;
        }
        return;
    }
    buffer_ += '"';
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        buffer_ += text.substr(0, quote + 1);
        buffer_ += '"';
        text.remove_prefix(quote + 1);
    }
    buffer_ += text;
    buffer_ += '"';
}

void CsvWriter::EndRow()
{
    buffer_ += "\r\n";
    row_started_ = false;
    if (buffer_.size() >= WriteBlockSize) {
        WriteChecked(out_, buffer_);
        buffer_.clear();
    }
}

void CsvWriter::Finish()
{
    WriteChecked(out_, buffer_);
    buffer_.clear();
    FlushChecked(out_);
}

}  // namespace srcbeam::cli
