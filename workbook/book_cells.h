#pragma once
// The cells of a results sheet as bytes: each cell its kind, its number (the
// double's bytes) and its text. The batch formats its rows into them on its
// threads, as it formats CSV rows, and the tables write them a field at a
// time; the sheet is laid out from them when the rows are finished.

#include <optional>
#include <string>
#include <string_view>

namespace srcbeam::workbook {

enum class CellKind : char {
    Text = 't',
    Number = 'n',
    Ratio = 'r',
    Verdict = 'v',  // the number is the Verdict
    RowEnd = 'e',
};

struct Cell {
    CellKind kind = CellKind::Text;
    double number = 0;
    std::string_view text;
};

void AppendCell(std::string& bytes, const Cell& cell);

// The cell at the front of bytes, which it then leaves behind.
[[nodiscard]] Cell NextCell(std::string_view& bytes);

// An input's text as a number when it is the shortest form of that number in
// the decimal separator in use (700, 0.25); 700.0 or 7e2 stays text, so the
// cell shows what was typed.
[[nodiscard]] std::optional<double> InputNumber(std::string_view text);

// A number cell, or a text cell where the number is not finite.
[[nodiscard]] Cell NumberCell(std::string_view text, double value, CellKind kind = CellKind::Number);

// The Chinese caption of a column, from the tables the sheet uses too; empty
// for a column without one (the error columns and the verdict).
[[nodiscard]] std::string CaptionOf(std::string_view key);

}  // namespace srcbeam::workbook
