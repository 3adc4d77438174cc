#include "cli/csv_writer.h"

#include <ostream>

namespace srcbeam::cli {

void CsvWriter::Field(std::string_view text)
{
    if (row_started_) {
        out_ << ',';
    }
    row_started_ = true;
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out_ << text;
        return;
    }
    out_ << '"';
    for (const char c : text) {
        if (c == '"') {
            out_ << '"';
        }
        out_ << c;
    }
    out_ << '"';
}

void CsvWriter::EndRow()
{
    out_ << "\r\n";
    row_started_ = false;
}

}  // namespace srcbeam::cli
