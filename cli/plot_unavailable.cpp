#include "cli/exit_status.h"
#include "cli/plot_output.h"

namespace srcbeam::cli {

// Built without Qt: the command draws no charts.
void CheckPlotsAvailable()
{
    throw UsageError(PlotsUnavailable);
}

void WritePlots(const study::Study&, const std::string&)
{
    throw UsageError(PlotsUnavailable);
}

}  // namespace srcbeam::cli
