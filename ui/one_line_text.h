#pragma once

class QLineEdit;

namespace srcbeam::ui {

// Makes a single-line edit box hold one line, as a single-line edit control
// does: a paste or drop of several lines (a cell copied from a spreadsheet
// arrives as "600\n" or "600\r\n") inserts its first line without the line
// break, and what stood behind the insertion point stays.
void keepOneLine(QLineEdit* edit);

}  // namespace srcbeam::ui
