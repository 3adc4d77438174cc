#include "table/csv_writer.h"

namespace srcbeam::table {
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
        Put(text);
        return;
    }
    buffer_ += '"';
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        Put(text.substr(0, quote + 1));
        buffer_ += '"';
        text.remove_prefix(quote + 1);
    }
    Put(text);
    buffer_ += '"';
}

void CsvWriter::Fields(std::string_view joined)
{
    if (row_started_) {
        buffer_ += ',';
    }
    row_started_ = true;
    Put(joined);
}

void CsvWriter::Put(std::string_view text)
{
    if (text.size() < WriteBlockSize) {
        buffer_ += text;
        return;
    }
    // A huge text goes out as it is, not through a copy.
    sink_(buffer_);
    buffer_.clear();
    sink_(text);
}

void CsvWriter::EndRow()
{
    buffer_ += "\r\n";
    row_started_ = false;
    if (buffer_.size() >= WriteBlockSize) {
        sink_(buffer_);
        buffer_.clear();
    }
}

void CsvWriter::Append(std::string_view rows)
{
    if (!buffer_.empty()) {
        sink_(buffer_);
        buffer_.clear();
    }
    sink_(rows);
}

void CsvWriter::Finish()
{
    sink_(buffer_);
    buffer_.clear();
}

}  // namespace srcbeam::table
