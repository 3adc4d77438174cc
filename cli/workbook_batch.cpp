/*
 * Chooses where a batch reads from and writes to, then hands over to the matching RunBatch
 * overload. A workbook input is converted to CSV text first, so the batch reads it as a stream
 * like any other.
 */
#include "cli/workbook_batch.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/message_text.h"
#include "cli/xlsx_output.h"
#include "cli/xlsx_reader.h"

namespace srcbeam::cli {

ExitStatus RunBatchFile(const std::string& path, const std::optional<std::string>& xlsx_path, std::ostream& out,
                        const BatchOptions& options)
{
    if (!IsWorkbookPath(path) && !xlsx_path) {
        return RunBatch(path, out, options);
    }
    const std::string source = path == "-" ? "standard input" : "'" + Abbreviated(path) + "'";
    // Both streams are declared out here because in may point at one of them until RunBatch
    // returns.
    std::istringstream sheet;
    std::ifstream file;
    std::istream* in = &std::cin;
    if (IsWorkbookPath(path)) {
        sheet.str(ReadFirstSheetAsCsv(path));
        in = &sheet;
    } else if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            throw CommandError(ExitStatus::InputOutput, "cannot open " + source + ": " + std::strerror(errno));
        }
        in = &file;
    }
    if (!xlsx_path) {
        return RunBatch(*in, source, out, options);
    }
    // From here on out is unused: the results go to the workbook alone.
    const std::unique_ptr<BatchOutput> workbook = XlsxBatchOutput(*xlsx_path);
    return RunBatch(*in, source, *workbook, options);
}

}  // namespace srcbeam::cli
