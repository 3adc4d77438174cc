#include "cli/exit_status.h"
#include "cli/sheet_output.h"

// Built without Qt: the command has no calculation sheet.
namespace srcbeam::cli {

void CheckSheetPath(const std::string&)
{
    throw UsageError("--sheet is not available: srcbeam-calc was built without Qt");
}

void WriteSheet(const std::string& path, const BeamRecord& /*record*/)
{
    CheckSheetPath(path);
}

}  // namespace srcbeam::cli
