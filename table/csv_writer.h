#pragma once
// Writes CSV rows: a field is quoted, with its quotes doubled, only when it
// holds a comma, a quote or a line break; rows end in CRLF. Rows are gathered
// in a buffer and handed to the sink a block at a time, so a sink that checks
// each write ends a batch within a few hundred rows of a failure. The command
// and the windows both write their tables here.

#include <functional>
#include <string>
#include <string_view>

#include "table/row_writer.h"

namespace srcbeam::table {

class CsvWriter final : public RowWriter {
public:
    // Takes the bytes of whole rows; raises what it likes when they cannot
    // be written, and that passes through the writer.
    using Sink = std::function<void(std::string_view bytes)>;

    explicit CsvWriter(Sink sink) : sink_(std::move(sink)) {}
    void Field(std::string_view text) override;
    // Fields joined by commas already, none needing quotes.
    void Fields(std::string_view joined);
    void EndRow() override;
    // Hands on whole rows written elsewhere, after the rows buffered here.
    void Append(std::string_view rows);
    // Hands on the rows still buffered.
    void Finish();

private:
    // Appends text to the row; a huge one is handed to the sink as it is,
    // after what is buffered, so that it is never copied.
    void Put(std::string_view text);

    Sink sink_;
    std::string buffer_;
    bool row_started_ = false;
};

}  // namespace srcbeam::table
