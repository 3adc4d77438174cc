#pragma once
// One results sheet written as an .xlsx workbook with libxlsxwriter, which
// is loaded the first time a workbook is written, so that the programs need
// it for nothing else and the package only recommends it.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace srcbeam::workbook {

// The library's soname and the Debian package that has it.
inline constexpr const char* WriterLibrary = "libxlsxwriter.so.4";
inline constexpr const char* WriterPackage = "libxlsxwriter4";

// A workbook that could not be made; what() says why in English, without
// the file's name.
class WorkbookError : public std::runtime_error {
public:
    enum class Kind {
        NotBuilt,        // this build writes no workbooks
        MissingLibrary,  // libxlsxwriter is not installed
        Failed,          // the library or the temporary file failed
    };
    WorkbookError(Kind kind, const std::string& reason) : std::runtime_error(reason), kind_(kind) {}
    [[nodiscard]] Kind What() const noexcept { return kind_; }

private:
    Kind kind_;
};

// Whether this build writes workbooks at all (the library may still be
// missing when one is written).
[[nodiscard]] bool WorkbooksBuilt() noexcept;

// Writes one sheet to path: the keys of the header in the second row under
// their Chinese captions, both rows frozen, then the rows of cells
// (book_cells.h): numbers as numeric cells, ratios shown 0.000, verdicts
// coloured. The file is replaced whole or not at all, through
// filewrite::WriteFileAtomically, whose WriteError passes through; anything
// else raises a WorkbookError.
void WriteSheet(const std::string& path, const std::vector<std::string>& header, std::string_view cells);

// The failure in the windows' words.
[[nodiscard]] std::string ChineseText(const WorkbookError& error);

}  // namespace srcbeam::workbook
