// An output module as another build of the command would have made it: the
// same entry, a different interface. The command must refuse it rather than
// call into structures laid out differently.
#include "cli/output_module.h"

namespace {

const srcbeam::cli::OutputModule Stale{.interface_version = srcbeam::cli::OutputModuleInterface + 1,
                                       .record_size = sizeof(srcbeam::BeamRecord),
                                       .study_size = sizeof(srcbeam::study::Study),
                                       .build = "another build"};

}  // namespace

extern "C" const srcbeam::cli::OutputModule* srcbeam_calc_output_module()
{
    return &Stale;
}
