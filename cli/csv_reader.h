#pragma once
// Streaming RFC 4180 reader on top of libcsv: quoted fields, embedded commas,
// quotes and line breaks, CRLF or LF, an optional UTF-8 byte order mark.
// Rows are handed on one at a time and never held together.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace srcbeam::cli {

class CsvSyntaxError : public std::runtime_error {
public:
    CsvSyntaxError(std::size_t line, const std::string& reason);
    [[nodiscard]] std::size_t Line() const noexcept { return line_; }

private:
    std::size_t line_;
};

// Called for each row with its fields and the line on which the row ends.
// Returning false stops the reading.
using CsvRowHandler = std::function<bool(std::vector<std::string>& fields, std::size_t line)>;

// Reads the whole stream. Raises CsvSyntaxError at the first malformed line.
void ReadCsv(std::istream& in, const CsvRowHandler& handler);

}  // namespace srcbeam::cli
