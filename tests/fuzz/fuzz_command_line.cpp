// The single-run command line: NUL-separated arguments are parsed and, when
// they form an invocation, run; the run may fail only with an exit status,
// and the beam state stays finite.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/single_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.data() + start, end - start);
        start = end + 1;
    }
    const auto parsed = srcbeam::cli::ParseCommandLine(args);
    const auto* invocation = std::get_if<srcbeam::cli::Invocation>(&parsed);
    if (invocation == nullptr || invocation->csv_path || invocation->help) {
        return 0;
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = srcbeam::cli::RunSingle(*invocation, out, err);
    if (status != 0 && status != 1) {
        std::abort();
    }
    return 0;
}
