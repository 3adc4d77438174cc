#pragma once
// Streaming RFC 4180 reader on top of libcsv: quoted fields, embedded commas,
// quotes and line breaks, CR, LF or CRLF line ends, an optional UTF-8 byte
// order mark, and ';' between the fields when the header line has no comma
// (as Excel writes CSV where the comma is the decimal separator). Records are handed on one at a time and never held
// together.
//
// Every line is accounted for: a line is part of a record handed on (a
// malformed one among them), a blank line, or among the lines a CsvInputError
// names as not checked.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace srcbeam::cli {

struct CsvRecord {
    // Valid while the record is handled.
    std::vector<std::string_view> fields;
    std::size_t first_line = 0;  // counting CR, LF and CRLF line ends
    std::size_t last_line = 0;
    // What makes the record malformed, its fields then empty; empty when the
    // record is well-formed. Reading goes on after the line where it was found.
    std::string_view problem;
    // The record's line as read, without its line end, when it holds no
    // quote and commas separate the fields: its fields joined by commas, none
    // of them needing quotes. Empty otherwise.
    std::string_view plain_line;
};

// The input cannot be read on: a read error, memory exhausted, a row too long
// to hold, or an unterminated quote that took in every line after it. The
// message names the lines not checked.
class CsvInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using CsvRecordHandler = std::function<void(CsvRecord& record)>;

// Reads the whole stream; source names it in messages ("standard input",
// "'beams.csv'"). Errors of the handler pass through unchanged.
void ReadCsv(std::istream& in, std::string_view source, const CsvRecordHandler& handler);

// A piece of the input that a reader can take on its own: it begins at the
// start of a line where no record is open, or within the rest of a line
// found malformed, and ends where the next piece begins. Pieces are read
// independently of each other (on several threads, say) and their records,
// put in order, are the records of the whole input.
struct CsvBlock {
    std::string bytes;
    std::size_t first_line = 1;
    bool first = false;     // the input's start, where a byte order mark is skipped
    char delimiter = ',';   // between the fields, as the header line has it
    bool skipping = false;  // begins within the rest of a malformed line
    bool last = false;      // the input ends with it
    // The input could not be read after it, for this reason.
    std::optional<std::string> read_failure;
    // Memory ran out reading on after it.
    bool out_of_memory = false;
};

// Reads one block as ReadCsv reads the same bytes within the whole input,
// with the same errors: the records of the block, then, for the last block,
// an unterminated quote, or for a block after which the input failed, the
// read error.
void ReadCsvBlock(const CsvBlock& block, std::string_view source, const CsvRecordHandler& handler);

// The delimiter of an input that begins with the bytes given (after any
// byte order mark): ';' when its first line that is not blank holds a ';'
// and no ',', else ','.
[[nodiscard]] char HeaderDelimiter(std::string_view input) noexcept;

// "line 3" or "lines 3 to 5".
[[nodiscard]] std::string LinesText(std::size_t first, std::size_t last);

// The longest row read: a longer one ends the reading, so that an input
// without line ends (a device of zeros) cannot take all memory.
inline constexpr std::size_t MaxRowBytes = std::size_t{128} << 20U;

}  // namespace srcbeam::cli
