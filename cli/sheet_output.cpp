#include "cli/sheet_output.h"

#include "cli/output_module.h"

// The sheet writers need Qt; they live in the output module, which this
// loads on the first sheet.
namespace srcbeam::cli {

void CheckSheetPath(const std::string& path)
{
    RaiseOnFailure(LoadOutputModule().check_sheet_path(path));
}

void WriteSheet(const std::string& path, const BeamRecord& record)
{
    RaiseOnFailure(LoadOutputModule().write_sheet(path, record));
}

}  // namespace srcbeam::cli
