// The CSV batch: any bytes as the input file. The batch ends with one of its
// exit statuses, or a command error, and never crashes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "calc/decimal_separator.h"
#include "cli/batch_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace srcbeam::cli;
    srcbeam::SetDecimalSeparator(".");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    try {
        const ExitStatus status = RunBatch(in, out);
        if (status != ExitStatus::Success && status != ExitStatus::BeamFailed) {
            std::abort();
        }
    } catch (const CommandError&) {
        return 0;
    }
    return 0;
}
