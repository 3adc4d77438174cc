// An output module as another build of the command would have made it: the
// same entry, a different interface. The command must refuse it rather than
// call into structures laid out differently, and before any of its code runs:
// its constructor says so on the standard error.
#include <unistd.h>

#include "cli/output_module.h"

namespace {

const srcbeam::cli::OutputModule Stale{.interface_version = srcbeam::cli::OutputModuleInterface + 1,
                                       .record_size = sizeof(srcbeam::BeamRecord),
                                       .study_size = sizeof(srcbeam::study::Study),
                                       .build = "another build"};

[[gnu::constructor]] void SayTheConstructorRan()
{
    constexpr char Text[] = "the stale module's constructor ran\n";
    (void)!::write(STDERR_FILENO, Text, sizeof Text - 1);
}

}  // namespace

extern "C" const srcbeam::cli::OutputModule* srcbeam_calc_output_module()
{
    return &Stale;
}
