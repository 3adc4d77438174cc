#pragma once
// Where a table's rows go, a field at a time: a CSV text for the command and
// the clipboard, or cells for a page to lay out.

#include <string_view>

namespace srcbeam::table {

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void Field(std::string_view text) = 0;
    virtual void EndRow() = 0;
};

}  // namespace srcbeam::table
