#include "cli/exit_status.h"
#include "cli/plot_output.h"

namespace srcbeam::cli {

// Built without Qt: the study still runs, only its charts are missing.
void WritePlots(const study::Study&, const std::string&)
{
    throw UsageError("this srcbeam-calc was built without charts; --plot is not available");
}

}  // namespace srcbeam::cli
