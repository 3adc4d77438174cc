#pragma once
// Where a table's rows go, a field at a time: a CSV text for the command and
// the clipboard, cells for a page to lay out, or a workbook's cells. A
// number, a ratio and a verdict come with what they are, for a writer that
// keeps more than the text; the others write the text.

#include <string_view>

#include "calc/design_checks.h"

namespace srcbeam::table {

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void Field(std::string_view text) = 0;
    // A result, a cost or a mass: its text and the double it shows.
    virtual void NumberField(std::string_view text, double /*value*/) { Field(text); }
    // A check's ratio, its text rounded to three decimals.
    virtual void RatioField(std::string_view text, double /*ratio*/) { Field(text); }
    virtual void VerdictField(std::string_view text, Verdict /*verdict*/) { Field(text); }
    virtual void EndRow() = 0;
};

}  // namespace srcbeam::table
