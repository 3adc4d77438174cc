#pragma once
// Writes CSV rows: a field is quoted, with its quotes doubled, only when it
// holds a comma, a quote or a line break; rows end in CRLF. Rows are gathered
// in a buffer and written a block at a time, each write checked, so a failed
// write ends the batch within a few hundred rows.

#include <iosfwd>
#include <string>
#include <string_view>

namespace srcbeam::cli {

class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    void Field(std::string_view text);
    void EndRow();
    // Writes the rows still buffered and flushes the stream. Like EndRow,
    // raises an InputOutput CommandError when the stream fails.
    void Finish();

private:
    std::ostream& out_;
    std::string buffer_;
    bool row_started_ = false;
};

}  // namespace srcbeam::cli
