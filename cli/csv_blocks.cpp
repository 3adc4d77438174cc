#include "cli/csv_blocks.h"

#include <algorithm>
#include <array>
#include <ios>
#include <istream>
#include <new>
#include <system_error>
#include <utility>

namespace srcbeam::cli {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(char c) noexcept
{
    return c == '\r' || c == '\n';
}

// The bytes the grammar turns on: quotes and line ends. Runs of other bytes
// (delimiters among them) are passed over in one tight loop.
constexpr std::array<bool, 256> SpecialBytes = [] {
    std::array<bool, 256> special{};
    special['"'] = true;
    special['\r'] = true;
    special['\n'] = true;
    return special;
}();

}  // namespace

CsvBlockReader::CsvBlockReader(std::istream& in, std::size_t block_bytes)
    : in_(in), block_bytes_(std::max<std::size_t>(block_bytes, ByteOrderMark.size()))
{
}

void CsvBlockReader::ReadMore()
{
    if (input_ended_) {
        return;
    }
    const std::size_t old_size = pending_.size();
    try {
        pending_.resize(old_size + block_bytes_);
    } catch (const std::bad_alloc&) {
        // The record being read cannot be held: it and what follows are not
        // checked; the records before it are.
        std::string().swap(pending_);
        scanned_ = 0;
        out_of_memory_ = true;
        input_ended_ = true;
        return;
    }
    const std::ios::iostate saved_exceptions = in_.exceptions();
    std::streamsize got = 0;
    try {
        // A failing read makes the stream throw with the system's reason.
        in_.exceptions(std::ios::badbit);
        in_.read(pending_.data() + old_size, static_cast<std::streamsize>(block_bytes_));
        got = in_.gcount();
        in_.exceptions(saved_exceptions);
    } catch (const std::ios::failure& failure) {
        // What the failing read brought is dropped, as the stream reader does.
        in_.exceptions(saved_exceptions);
        read_failure_ = failure.code().category() == std::iostream_category() ? "read error" : failure.code().message();
        pending_.resize(old_size);
        input_ended_ = true;
        return;
    }
    pending_.resize(old_size + static_cast<std::size_t>(got));
    if (!in_) {
        input_ended_ = true;
    }
    if (at_start_ && pending_.size() >= ByteOrderMark.size()) {
        at_start_ = false;
        if (std::string_view(pending_).starts_with(ByteOrderMark)) {
            scanned_ = ByteOrderMark.size();
        }
    }
}

void CsvBlockReader::Scan()
{
    // The byte order mark is decided on the first few bytes.
    if (at_start_ && !input_ended_) {
        return;
    }
    // So is the delimiter, on the first line that is not blank.
    if (!delimiter_decided_) {
        const std::string_view unread = std::string_view(pending_).substr(scanned_);
        if (!header_found_) {
            const std::size_t text = unread.find_first_not_of("\r\n", header_searched_);
            header_found_ = text != std::string_view::npos;
            header_searched_ = header_found_ ? text : unread.size();
        }
        if (!input_ended_) {
            const bool ended =
                header_found_ && unread.find_first_of("\r\n", header_searched_) != std::string_view::npos;
            if (!ended) {
                header_searched_ = unread.size();
                return;
            }
        }
        delimiter_ = HeaderDelimiter(unread);
        delimiter_decided_ = true;
    }
    const char* bytes = pending_.data();
    const std::size_t size = pending_.size();
    for (std::size_t i = scanned_; i < size; ++i) {
        if (!after_cr_ && state_ != State::QuoteSeen) {
            std::size_t run = i;
            while (run < size && !SpecialBytes[static_cast<unsigned char>(bytes[run])]) {
                ++run;
            }
            if (run != i) {
                // Outside quotes, a run opens a field after its last delimiter or
                // continues the field it ends in.
                if (state_ == State::LineStart || state_ == State::FieldStart || state_ == State::Unquoted) {
                    state_ = bytes[run - 1] == delimiter_ ? State::FieldStart : State::Unquoted;
                }
                i = run;
                if (i == size) {
                    break;
                }
            }
        }
        const char c = bytes[i];
        if (after_cr_) {
            after_cr_ = false;
            if (c == '\n') {
                // The LF of a CRLF: the line ended at the CR.
                if (state_ == State::LineStart) {
                    cut_ = i + 1;
                    cut_line_ = line_;
                    cut_skipping_ = false;
                }
                continue;
            }
            if (state_ == State::LineStart) {
                cut_ = i;
                cut_line_ = line_;
                cut_skipping_ = false;
            }
        }
        if (IsLineEnd(c)) {
            ++line_;
            if (state_ != State::Quoted) {
                state_ = State::LineStart;
            }
            if (c == '\r') {
                // Whether an LF follows decides where the line ends.
                after_cr_ = true;
            } else if (state_ == State::LineStart) {
                cut_ = i + 1;
                cut_line_ = line_;
                cut_skipping_ = false;
            }
            continue;
        }
        switch (state_) {
            case State::LineStart:
            case State::FieldStart:
                state_ = c == '"' ? State::Quoted : c == delimiter_ ? State::FieldStart : State::Unquoted;
                break;
            case State::Unquoted:
                if (c == delimiter_) {
                    state_ = State::FieldStart;
                } else if (c == '"') {
                    state_ = State::Skip;
                }
                break;
            case State::Quoted:
                if (c == '"') {
                    state_ = State::QuoteSeen;
                }
                break;
            case State::QuoteSeen:
                // A doubled quote, the field's end, or a stray quote.
                state_ = c == '"' ? State::Quoted : c == delimiter_ ? State::FieldStart : State::Skip;
                break;
            case State::Skip:
                break;
        }
    }
    scanned_ = pending_.size();
    // Within the rest of a malformed line every place is a place to cut, so
    // a long spoiled line is not held whole.
    if (state_ == State::Skip && !after_cr_) {
        cut_ = scanned_;
        cut_line_ = line_;
        cut_skipping_ = true;
    }
}

CsvBlock CsvBlockReader::Take(std::size_t end)
{
    CsvBlock block;
    block.first_line = pending_line_;
    block.skipping = pending_skipping_;
    block.first = std::exchange(first_block_, false);
    block.delimiter = delimiter_;
    if (end == pending_.size()) {
        // Everything read goes: handed over whole, with no copy, and the
        // room a long record made is given back with it.
        block.bytes = std::exchange(pending_, std::string());
    } else {
        if (!spare_.empty()) {
            block.bytes = std::move(spare_.back());
            spare_.pop_back();
        }
        block.bytes.assign(pending_, 0, end);
        pending_.erase(0, end);
        if (pending_.capacity() > 2 * std::max(pending_.size(), block_bytes_)) {
            pending_.shrink_to_fit();
        }
    }
    scanned_ -= end;
    pending_line_ = cut_line_;
    pending_skipping_ = cut_skipping_;
    cut_ = 0;
    return block;
}

void CsvBlockReader::Recycle(std::string bytes)
{
    // The room a long record made is given back.
    if (bytes.capacity() > 2 * block_bytes_) {
        return;
    }
    bytes.clear();
    spare_.push_back(std::move(bytes));
}

std::optional<CsvBlock> CsvBlockReader::Next()
{
    if (done_) {
        return std::nullopt;
    }
    for (;;) {
        ReadMore();
        Scan();
        if (input_ended_) {
            CsvBlock block = Take(pending_.size());
            block.last = !read_failure_ && !out_of_memory_;
            block.read_failure = read_failure_;
            block.out_of_memory = out_of_memory_;
            done_ = true;
            return block;
        }
        if (cut_ > 0) {
            return Take(cut_);
        }
        if (pending_.size() > MaxRowBytes + ByteOrderMark.size()) {
            // One record longer than any allowed: its reader stops at it.
            done_ = true;
            return Take(pending_.size());
        }
    }
}

}  // namespace srcbeam::cli
