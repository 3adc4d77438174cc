#include "workbook/xlsx_book.h"

// Built without libxlsxwriter's header (the cross builds): no workbooks.
namespace srcbeam::workbook {

bool WorkbooksBuilt() noexcept
{
    return false;
}

void WriteSheet(const std::string& /*path*/, const std::vector<std::string>& /*header*/, std::string_view /*cells*/)
{
    throw WorkbookError(WorkbookError::Kind::NotBuilt, "this build writes no .xlsx workbooks");
}

std::string ChineseText(const WorkbookError& /*error*/)
{
    return "此版本不能写入 Excel 工作簿（.xlsx）。";
}

}  // namespace srcbeam::workbook
