#pragma once
// srcbeam-calc --csv FILE.xlsx: a beam schedule kept in Excel, read as the
// CSV text of its first worksheet, so that a workbook follows the same header
// and row rules as a CSV file and its line numbers are the sheet's row
// numbers.

#include <algorithm>
#include <string>
#include <string_view>

namespace srcbeam::cli {

// Whether a file name names a workbook: it ends in .xlsx, in any letter case.
[[nodiscard]] inline bool IsWorkbookPath(std::string_view path)
{
    constexpr std::string_view Extension = ".xlsx";
    return path.size() > Extension.size() &&
           std::equal(Extension.begin(), Extension.end(), path.end() - Extension.size(),
                      [](char lower, char c) { return lower == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
}

// The first worksheet of the workbook at path as CSV text: each cell's stored
// text unchanged (a number as Excel stored it, 700 as 700; shared and inline
// strings as their text; an empty cell empty), one line per sheet row, blank
// lines for empty rows. Raises an input/output CommandError naming the file
// when it cannot be opened, is not a workbook, is malformed or unpacks to
// more than the reader takes, or when the zip library is not installed.
[[nodiscard]] std::string ReadFirstSheetAsCsv(const std::string& path);

inline constexpr const char* XlsxUnavailable = "this srcbeam-calc was built without .xlsx workbooks";

}  // namespace srcbeam::cli
