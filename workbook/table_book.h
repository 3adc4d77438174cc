#pragma once
// A table (the study's, the design search's) written as a workbook: its
// first row is the header of keys, each later field a cell. A field's text
// is a number cell when it is the shortest form of its number, as the
// batch's inputs are; results, ratios and the verdict come with their
// numbers and verdict from the table itself.

#include <string>
#include <string_view>
#include <vector>

#include "table/row_writer.h"

namespace srcbeam::workbook {

class TableBook final : public table::RowWriter {
public:
    void Field(std::string_view text) override;
    void NumberField(std::string_view text, double value) override;
    void RatioField(std::string_view text, double ratio) override;
    void VerdictField(std::string_view text, Verdict verdict) override;
    void EndRow() override;

    // WriteSheet (xlsx_book.h) with the rows written so far.
    void Write(const std::string& path) const;

private:
    std::vector<std::string> header_;
    std::string cells_;
    bool in_header_ = true;
};

}  // namespace srcbeam::workbook
