#include "cli/exit_status.h"
#include "cli/xlsx_output.h"
#include "cli/xlsx_reader.h"

// Built without expat, minizip's and libxlsxwriter's headers (the cross
// builds): the command reads and writes no workbook.
namespace srcbeam::cli {

std::string ReadFirstSheetAsCsv(const std::string& /*path*/)
{
    throw UsageError(XlsxUnavailable);
}

std::unique_ptr<BatchOutput> XlsxBatchOutput(const std::string& /*path*/)
{
    throw UsageError(XlsxUnavailable);
}

void WriteWorkbook(const std::string& /*path*/, const std::function<void()>& /*write*/)
{
    throw UsageError(XlsxUnavailable);
}

}  // namespace srcbeam::cli
