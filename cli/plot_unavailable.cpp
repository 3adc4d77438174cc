#include "cli/exit_status.h"
#include "cli/plot_output.h"

namespace srcbeam::cli {

// Built without Qt: the study still runs, only its charts are missing.
bool CanWritePlots() noexcept
{
    return false;
}

void WritePlots(const study::Study&, const std::string&)
{
    throw UsageError(PlotsUnavailable);
}

}  // namespace srcbeam::cli
