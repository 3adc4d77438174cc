// The CSV batch: any bytes as the input file. The batch ends with one of its
// exit statuses and never crashes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "calc/decimal_separator.h"
#include "cli/batch_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    srcbeam::SetDecimalSeparator(".");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    const int status = srcbeam::cli::RunBatch(in, out, err);
    if (status < 0 || status > 2) {
        std::abort();
    }
    return 0;
}
