#pragma once
// Writes CSV rows: a field is quoted, with its quotes doubled, only when it
// holds a comma, a quote or a line break; rows end in CRLF.

#include <iosfwd>
#include <string_view>

namespace srcbeam::cli {

class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    void Field(std::string_view text);
    void EndRow();

private:
    std::ostream& out_;
    bool row_started_ = false;
};

}  // namespace srcbeam::cli
