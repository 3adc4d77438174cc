#include "cli/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <exception>
#include <ios>
#include <istream>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

namespace srcbeam::cli {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t ReadChunkSize = std::size_t{64} * 1024;

// libcsv grows its field buffer by a fixed block (128 bytes by default), which
// makes a long field quadratic. The block is kept at least as large as the
// buffer, so the buffer doubles and a long field stays linear.
constexpr std::size_t MinBlockSize = std::size_t{64} * 1024;
// A buffer grown beyond this by one long field is given back afterwards.
constexpr std::size_t KeptBufferSize = std::size_t{1024} * 1024;

// Field texts go to the calculation unchanged, so libcsv must not trim the
// blanks and tabs around unquoted fields, as it does by default.
int NeverSpace(unsigned char /*c*/)
{
    return 0;
}

class Parser {
public:
    explicit Parser(char delimiter)
    {
        if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) {
            throw std::bad_alloc();
        }
        csv_set_space_func(&parser_, NeverSpace);
        csv_set_delim(&parser_, static_cast<unsigned char>(delimiter));
    }
    ~Parser() { csv_free(&parser_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    csv_parser* get() noexcept { return &parser_; }

private:
    csv_parser parser_{};
};

class LineReader {
public:
    // A reader of a whole input, which decides the delimiter on its start.
    explicit LineReader(const CsvRecordHandler& handler)
        : handler_(handler), parser_(std::make_unique<Parser>(',')), decide_delimiter_(true)
    {
    }

    // A reader that starts within the input, at the beginning of a line where
    // no record is open or within the rest of a malformed line.
    LineReader(const CsvRecordHandler& handler, const CsvBlock& block)
        : handler_(handler),
          parser_(std::make_unique<Parser>(block.delimiter)),
          line_(block.first_line),
          last_line_(block.first_line - 1),
          skipping_(block.skipping),
          at_start_(block.first),
          split_plain_lines_(true),
          delimiter_(block.delimiter)
    {
    }

    // Splits a chunk of the input at its line ends and feeds it on.
    void Feed(std::string_view chunk)
    {
        if (at_start_) {
            at_start_ = false;
            if (chunk.starts_with(ByteOrderMark)) {
                chunk.remove_prefix(ByteOrderMark.size());
            }
            if (decide_delimiter_) {
                delimiter_ = HeaderDelimiter(chunk);
                parser_ = std::make_unique<Parser>(delimiter_);
            }
        }
        if (pending_cr_ && !chunk.empty()) {
            pending_cr_ = false;
            // The LF of a CRLF split between two chunks ends no second line.
            if (chunk.front() == '\n') {
                if (!skipping_) {
                    Parse(chunk.substr(0, 1));
                }
                chunk.remove_prefix(1);
            }
        }
        while (!chunk.empty()) {
            const auto found = std::find_if(chunk.begin(), chunk.end(), [](char c) { return c == '\r' || c == '\n'; });
            if (found == chunk.end()) {
                FeedPart(chunk, false);
                return;
            }
            const auto end = static_cast<std::size_t>(found - chunk.begin());
            std::size_t after = end + 1;
            if (chunk[end] == '\r') {
                if (after == chunk.size()) {
                    pending_cr_ = true;
                } else if (chunk[after] == '\n') {
                    ++after;
                }
            }
            FeedPart(chunk.substr(0, after), true);
            chunk.remove_prefix(after);
        }
    }

    void Finish()
    {
        if (skipping_) {
            return;
        }
        if (csv_fini(parser_->get(), OnField, OnRowEnd, this) != 0) {
            // The quoted field opened in the record runs to the end of the input.
            const std::size_t first = record_start_;
            const std::size_t last = last_line_;
            Hand(first, first, "unterminated quote");
            if (last > first) {
                throw CsvInputError(LinesText(first + 1, last) +
                                    " not checked: they follow the unterminated quote of line " +
                                    std::to_string(first));
            }
        }
        RethrowHandlerError();
        if (std::exchange(row_ended_, false)) {
            Hand(record_start_, line_, {});
        }
    }

    // The first line of which nothing has been handed on.
    [[nodiscard]] std::size_t FirstUnchecked() const noexcept { return record_open_ ? record_start_ : line_; }

private:
    // A part of one line, with the line end when ends_line.
    void FeedPart(std::string_view part, bool ends_line)
    {
        if (skipping_) {
            skipping_ = !ends_line;
        } else {
            const bool blank = part.front() == '\r' || part.front() == '\n';
            bool starts_record = false;
            if (!record_open_ && !blank) {
                record_open_ = true;
                record_start_ = line_;
                record_bytes_ = 0;
                starts_record = true;
            }
            if (record_open_) {
                record_bytes_ += part.size();
                if (record_bytes_ > MaxRowBytes) {
                    throw CsvInputError("the row that begins on line " + std::to_string(record_start_) +
                                        " is longer than " + std::to_string(MaxRowBytes) + " bytes; lines from " +
                                        std::to_string(record_start_) + " on not checked");
                }
                if (split_plain_lines_ && starts_record && ends_line && part.find('"') == std::string_view::npos) {
                    SplitPlainLine(part);
                } else if (!Parse(part)) {
                    skipping_ = !ends_line;
                }
            }
        }
        last_line_ = line_;
        if (ends_line) {
            ++line_;
        }
    }

    // A whole line without quotes is a record of the texts between its
    // delimiters, as libcsv would read it, without the per-byte parsing.
    void SplitPlainLine(std::string_view line)
    {
        // The part is the line and its line end, CR, LF or CRLF.
        while (line.back() == '\n' || line.back() == '\r') {
            line.remove_suffix(1);
        }
        const char* field = line.data();
        const char* const end = line.data() + line.size();
        for (const char* c = field; c != end; ++c) {
            if (*c == delimiter_) {
                record_.fields.emplace_back(field, c);
                field = c + 1;
            }
        }
        record_.fields.emplace_back(field, end);
        if (delimiter_ == ',') {
            record_.plain_line = line;
        }
        Hand(record_start_, line_, {});
    }

    // Returns false when the part is malformed; its record has then been
    // handed on with the problem and the parser starts afresh.
    bool Parse(std::string_view part)
    {
        csv_parser* parser = parser_->get();
        std::size_t block = std::max(MinBlockSize, csv_get_buffer_size(parser));
        if (part.size() > KeptBufferSize) {
            // A long line: libcsv's buffer and the fields' text each grow
            // once by the line's length, which neither can outgrow; growing
            // them step by step would hold the old and the new buffer at once.
            block = std::max(block, part.size());
            field_text_.reserve(field_text_.size() + part.size());
        }
        csv_set_blk_size(parser, block);
        const std::size_t used = csv_parse(parser, part.data(), part.size(), OnField, OnRowEnd, this);
        RethrowHandlerError();
        if (std::exchange(row_ended_, false)) {
            // A long quoted field is in field_text_ now; libcsv's copy of it
            // goes before the row is worked on, so the row is held once.
            if (csv_get_buffer_size(parser) > KeptBufferSize) {
                parser_ = std::make_unique<Parser>(delimiter_);
            }
            Hand(record_start_, line_, {});
        }
        if (used == part.size()) {
            return true;
        }
        if (csv_error(parser) != CSV_EPARSE) {
            throw std::bad_alloc();
        }
        // In strict mode libcsv stops at a quote inside an unquoted field, or
        // at a character after the quote that seemed to close a quoted one.
        const std::string_view problem =
            part[used] == '"' ? "stray quote in an unquoted field" : "stray quote in a quoted field";
        Hand(record_start_, line_, problem);
        parser_ = std::make_unique<Parser>(delimiter_);
        return false;
    }

    void Hand(std::size_t first, std::size_t last, std::string_view problem)
    {
        if (problem.empty() && record_.fields.empty()) {
            // The fields libcsv gave, gathered in one text.
            std::size_t start = 0;
            for (const std::size_t end : field_ends_) {
                record_.fields.emplace_back(field_text_.data() + start, end - start);
                start = end;
            }
        }
        record_.first_line = first;
        record_.last_line = last;
        record_.problem = problem;
        record_open_ = false;
        handler_(record_);
        record_.fields.clear();
        record_.plain_line = {};
        field_ends_.clear();
        if (field_text_.capacity() > KeptBufferSize) {
            std::string().swap(field_text_);
        }
        field_text_.clear();
    }

    void RethrowHandlerError()
    {
        if (handler_error_) {
            std::rethrow_exception(std::exchange(handler_error_, nullptr));
        }
    }

    // libcsv is C: nothing may be thrown through it, so an error of the
    // handler waits until csv_parse returns, and the rest of the line (only
    // its line end) goes by unhandled.
    static void OnField(void* text, std::size_t length, void* data)
    {
        auto* reader = static_cast<LineReader*>(data);
        if (reader->handler_error_) {
            return;
        }
        try {
            reader->field_text_.append(static_cast<const char*>(text), length);
            reader->field_ends_.push_back(reader->field_text_.size());
        } catch (...) {
            reader->handler_error_ = std::current_exception();
        }
    }

    // The row is handed on once libcsv has returned (Parse, Finish): a part
    // holds at most one line end, so no second row can begin meanwhile.
    static void OnRowEnd(int /*terminator*/, void* data)
    {
        auto* reader = static_cast<LineReader*>(data);
        if (!reader->handler_error_) {
            reader->row_ended_ = true;
        }
    }

    const CsvRecordHandler& handler_;
    std::unique_ptr<Parser> parser_;
    CsvRecord record_;
    // The fields of the record libcsv is reading: their texts one after the
    // other, and where each ends.
    std::string field_text_;
    std::vector<std::size_t> field_ends_;
    std::exception_ptr handler_error_;
    std::size_t line_ = 1;          // the line being fed
    std::size_t last_line_ = 0;     // the last line that had any byte
    std::size_t record_start_ = 0;  // first line of the record being read
    std::size_t record_bytes_ = 0;
    bool record_open_ = false;
    bool row_ended_ = false;  // libcsv ended the row; not handed on yet
    bool skipping_ = false;   // the rest of a malformed line
    bool pending_cr_ = false;
    bool at_start_ = true;
    // Lines without quotes split here, not by libcsv. The stream reader
    // keeps libcsv for every line, the reference the blocks are tested
    // against.
    bool split_plain_lines_ = false;
    char delimiter_ = ',';
    bool decide_delimiter_ = false;
};

}  // namespace

char HeaderDelimiter(std::string_view input) noexcept
{
    const std::size_t start = std::min(input.find_first_not_of("\r\n"), input.size());
    const std::string_view line = input.substr(start, input.find_first_of("\r\n", start) - start);
    return line.find(',') == std::string_view::npos && line.find(';') != std::string_view::npos ? ';' : ',';
}

std::string LinesText(std::size_t first, std::size_t last)
{
    if (first == last) {
        return "line " + std::to_string(first);
    }
    return "lines " + std::to_string(first) + " to " + std::to_string(last);
}

void ReadCsvBlock(const CsvBlock& block, std::string_view source, const CsvRecordHandler& handler)
{
    LineReader reader(handler, block);
    try {
        reader.Feed(block.bytes);
        if (block.out_of_memory) {
            throw std::bad_alloc();
        }
        if (block.read_failure) {
            throw CsvInputError("cannot read " + std::string(source) + ": " + *block.read_failure + "; lines from " +
                                std::to_string(reader.FirstUnchecked()) + " on not checked");
        }
        if (block.last) {
            reader.Finish();
        }
    } catch (const std::bad_alloc&) {
        throw CsvInputError("out of memory at line " + std::to_string(reader.FirstUnchecked()) + "; lines from " +
                            std::to_string(reader.FirstUnchecked()) + " on not checked");
    }
}

void ReadCsv(std::istream& in, std::string_view source, const CsvRecordHandler& handler)
{
    LineReader reader(handler);
    std::vector<char> buffer(ReadChunkSize);
    const std::ios::iostate saved_exceptions = in.exceptions();
    // A failing read makes the stream throw with the system's reason.
    in.exceptions(std::ios::badbit);
    try {
        while (in) {
            std::streamsize got = 0;
            try {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                got = in.gcount();
            } catch (const std::ios::failure& failure) {
                const std::string reason =
                    failure.code().category() == std::iostream_category() ? "read error" : failure.code().message();
                throw CsvInputError("cannot read " + std::string(source) + ": " + reason + "; lines from " +
                                    std::to_string(reader.FirstUnchecked()) + " on not checked");
            }
            reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        }
        reader.Finish();
    } catch (const std::bad_alloc&) {
        in.exceptions(saved_exceptions);
        throw CsvInputError("out of memory at line " + std::to_string(reader.FirstUnchecked()) + "; lines from " +
                            std::to_string(reader.FirstUnchecked()) + " on not checked");
    } catch (...) {
        in.exceptions(saved_exceptions);
        throw;
    }
    in.exceptions(saved_exceptions);
}

}  // namespace srcbeam::cli
