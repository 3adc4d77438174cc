/*
 * Gathers a table as a header and packed cells, then hands both to WriteSheet. Fields up to the
 * first EndRow are the header; after it each field becomes a cell and each EndRow a mark.
 */
#include "workbook/table_book.h"

#include <optional>

#include "workbook/book_cells.h"
#include "workbook/xlsx_book.h"

namespace srcbeam::workbook {

void TableBook::Field(std::string_view text)
{
    if (in_header_) {
        header_.emplace_back(text);
        return;
    }
    const std::optional<double> number = InputNumber(text);
    AppendCell(cells_, {number ? CellKind::Number : CellKind::Text, number.value_or(0), text});
}

void TableBook::NumberField(std::string_view text, double value)
{
    // Does not look at in_header_, so the header row has to come through Field.
    AppendCell(cells_, NumberCell(text, value));
}

void TableBook::RatioField(std::string_view text, double ratio)
{
    AppendCell(cells_, NumberCell(text, ratio, CellKind::Ratio));
}

void TableBook::VerdictField(std::string_view text, Verdict verdict)
{
    // An enum's small integer survives the trip through double unchanged.
    AppendCell(cells_, {CellKind::Verdict, static_cast<double>(static_cast<int>(verdict)), text});
}

void TableBook::EndRow()
{
    if (in_header_) {
        in_header_ = false;
        return;
    }
    AppendCell(cells_, {CellKind::RowEnd, 0, {}});
}

void TableBook::Write(const std::string& path) const
{
    WriteSheet(path, header_, cells_);
}

}  // namespace srcbeam::workbook
