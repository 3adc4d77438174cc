#include <iostream>
#include <string_view>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/fpu_environment.h"
#include "cli/batch_run.h"
#include "cli/command_line.h"
#include "cli/single_run.h"
#include "cli/system_locale.h"

namespace {

int Run(int argc, char* argv[])
{
    using namespace srcbeam;
    ResetFloatingPointEnvironment();
    // Only the C++ streams write; unsynchronised they buffer a whole batch.
    std::ios::sync_with_stdio(false);

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = cli::ParseCommandLine(args);
    if (const auto* usage = std::get_if<cli::UsageError>(&parsed)) {
        std::cerr << "srcbeam-calc: " << usage->message << " (see --help)\n";
        return 2;
    }
    const auto& invocation = std::get<cli::Invocation>(parsed);
    if (invocation.help) {
        std::cout << cli::HelpText();
        return 0;
    }
    SetDecimalSeparator(invocation.decimal_separator.value_or(cli::SystemDecimalSeparator()));
    if (invocation.csv_path) {
        return cli::RunBatch(*invocation.csv_path, std::cout, std::cerr);
    }
    return cli::RunSingle(invocation, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Calculation errors are results; anything else (out of memory, a stream
    // that cannot be written) ends the command with a message.
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "srcbeam-calc: " << error.what() << '\n';
        return 1;
    }
}
