#pragma once
// Cuts a CSV stream into blocks that readers can take independently: each
// block ends where no record is open (after a line end outside quotes) or
// within the rest of a malformed line. The cut points come from a scan that
// follows the reader's grammar byte by byte (quoted fields, doubled quotes,
// a stray quote spoiling the rest of its line), far cheaper than parsing.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/csv_reader.h"

namespace srcbeam::cli {

class CsvBlockReader {
public:
    // Blocks hold about block_bytes each; a record longer than that makes
    // its block longer, up to MaxRowBytes.
    CsvBlockReader(std::istream& in, std::size_t block_bytes);

    // The next block, or none after the last. After a read error the block
    // carries it and is the last one returned.
    [[nodiscard]] std::optional<CsvBlock> Next();

    // Takes back the bytes of a block read, cleared, to hold a later block:
    // with a few blocks in flight the same few buffers go round, and the
    // heap neither grows nor gives pages back and faults them in again for
    // every block.
    void Recycle(std::string bytes);

private:
    enum class State : unsigned char { LineStart, FieldStart, Unquoted, Quoted, QuoteSeen, Skip };

    // Reads on, noting the end of the input or a read error.
    void ReadMore();
    // Follows the grammar over the bytes not scanned yet, noting the last
    // place a block may end.
    void Scan();
    // The pending bytes up to end, end being the last cut or the end of all.
    CsvBlock Take(std::size_t end);

    std::istream& in_;
    std::size_t block_bytes_;
    std::string pending_;             // read, not handed on yet
    std::vector<std::string> spare_;  // buffers given back, for the next blocks
    std::size_t pending_line_ = 1;
    bool pending_skipping_ = false;
    bool at_start_ = true;  // the byte order mark not decided yet
    bool first_block_ = true;
    // Between the fields; the header line decides it before any scanning.
    char delimiter_ = ',';
    bool delimiter_decided_ = false;
    // How far the unread bytes have been searched for the first line that is
    // not blank and for its end, so that a first line without an end is read
    // once, not again with every block.
    std::size_t header_searched_ = 0;
    bool header_found_ = false;
    bool done_ = false;
    bool input_ended_ = false;
    std::optional<std::string> read_failure_;
    bool out_of_memory_ = false;

    std::size_t scanned_ = 0;
    std::size_t line_ = 1;
    State state_ = State::LineStart;
    bool after_cr_ = false;
    // The last place a block may end: its offset in pending_, the line
    // there, and whether a malformed line's rest follows.
    std::size_t cut_ = 0;
    std::size_t cut_line_ = 1;
    bool cut_skipping_ = false;
};

}  // namespace srcbeam::cli
