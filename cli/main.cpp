#include <iostream>
#include <string_view>
#include <vector>

#include "calc/decimal_separator.h"
#include "calc/fpu_environment.h"
#include "cli/batch_run.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/plot_output.h"
#include "cli/single_run.h"
#include "cli/sweep_run.h"
#include "cli/system_locale.h"

namespace {

using srcbeam::cli::ExitStatus;

ExitStatus Run(int argc, char* argv[])
{
    using namespace srcbeam;
    ResetFloatingPointEnvironment();
    // Only the C++ streams write; unsynchronised they buffer a whole batch.
    std::ios::sync_with_stdio(false);

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const cli::Invocation invocation = cli::ParseCommandLine(args);
    if (invocation.help) {
        std::cout << cli::HelpText();
        return ExitStatus::Success;
    }
    SetDecimalSeparator(invocation.decimal_separator.value_or(cli::SystemDecimalSeparator()));
    if (invocation.csv_path) {
        return cli::RunBatch(*invocation.csv_path, std::cout);
    }
    if (invocation.sweep) {
        if (invocation.plot_path && !cli::CanWritePlots()) {
            throw cli::UsageError(cli::PlotsUnavailable);
        }
        study::Study study = cli::PrepareSweep(invocation);
        study.RunAll();
        const ExitStatus status = cli::WriteSweepCsv(study, std::cout);
        if (invocation.plot_path) {
            cli::WritePlots(study, *invocation.plot_path);
        }
        return status;
    }
    return cli::RunSingle(invocation, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Calculation errors are results; a command error ends the command with
    // its message, and anything else (out of memory) with its description.
    ExitStatus status = ExitStatus::BeamFailed;
    try {
        status = Run(argc, argv);
    } catch (const srcbeam::cli::CommandError& error) {
        std::cout.flush();
        std::cerr << "srcbeam-calc: " << error.what();
        if (error.Status() == ExitStatus::Usage) {
            std::cerr << " (see --help)";
        }
        std::cerr << '\n';
        status = error.Status();
    } catch (const std::exception& error) {
        std::cerr << "srcbeam-calc: " << error.what() << '\n';
        status = ExitStatus::BeamFailed;
    }
    return static_cast<int>(status);
}
