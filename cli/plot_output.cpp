#include "cli/plot_output.h"

#include "cli/output_module.h"

// The charts need Qt; they live in the output module, which this loads
// before the study runs.
namespace srcbeam::cli {

void CheckPlotsAvailable()
{
    (void)LoadOutputModule();
}

void WritePlots(const study::Study& study, const std::string& path)
{
    RaiseOnFailure(LoadOutputModule().write_plots(study, path));
}

}  // namespace srcbeam::cli
