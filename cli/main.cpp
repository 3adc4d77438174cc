#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <csignal>
#endif

#include "calc/decimal_separator.h"
#include "calc/fpu_environment.h"
#include "cli/batch_run.h"
#include "cli/beam_file_options.h"
#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/design_run.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/json_run.h"
#include "cli/message_text.h"
#include "cli/plot_output.h"
#include "cli/problem_text.h"
#include "cli/section_key.h"
#include "cli/single_run.h"
#include "cli/standard_streams.h"
#include "cli/sweep_run.h"
#include "cli/system_locale.h"
#include "cli/workbook_batch.h"

namespace {

using srcbeam::cli::ExitStatus;

// A problem with what the beam was given: in a file the command reads whole
// (a beam file), the input could not be used; anywhere else, the command was
// asked for something it cannot do.
ExitStatus StatusOf(const srcbeam::Problem& problem)
{
    return problem.file.empty() ? ExitStatus::Usage : ExitStatus::InputOutput;
}

void Report(const std::string& message, ExitStatus status)
{
    std::cerr << "srcbeam-calc: " << srcbeam::cli::EscapeControls(message);
    if (status == ExitStatus::Usage) {
        std::cerr << " (see --help)";
    }
    std::cerr << '\n';
}

// Windows opens the standard streams in text mode, which would turn the
// CSV's CRLF row ends into CR CR LF and drop the CR of a quoted line break
// read from standard input; the bytes are to be those of every platform.
void UseBinaryStandardStreams()
{
#ifdef _WIN32
    (void)_setmode(_fileno(stdin), _O_BINARY);
    (void)_setmode(_fileno(stdout), _O_BINARY);
    (void)_setmode(_fileno(stderr), _O_BINARY);
#endif
}

// A reader that goes away (srcbeam-calc --csv big.csv | head) is a write
// error like any other, reported with status 3, rather than a signal that
// ends the command before it can say what was lost.
void ReportBrokenPipes()
{
#ifndef _WIN32
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
}

ExitStatus Run(int argc, char* argv[])
{
    using namespace srcbeam;
    cli::HoldClosedStandardDescriptors();
    ResetFloatingPointEnvironment();
    ReportBrokenPipes();
    UseBinaryStandardStreams();
    // Only the C++ streams write; unsynchronised they buffer a whole batch.
    std::ios::sync_with_stdio(false);

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << cli::UsageText();
        return ExitStatus::Usage;
    }
    cli::Invocation invocation = cli::ParseCommandLine(args);
    if (invocation.help) {
        cli::WriteChecked(std::cout, cli::HelpText());
        cli::FlushChecked(std::cout);
        return ExitStatus::Success;
    }
    if (invocation.version) {
        cli::WriteChecked(std::cout, cli::VersionText());
        cli::WriteChecked(std::cout, "License: Apache-2.0; third-party notices in <prefix>/share/doc/srcbeam/NOTICE\n");
        cli::FlushChecked(std::cout);
        return ExitStatus::Success;
    }
    cli::RefuseInputsAsOutput(invocation.csv_path, invocation.input_path);
    SetDecimalSeparator(invocation.decimal_separator.value_or(cli::SystemDecimalSeparator()));
    if (invocation.csv_path) {
        const cli::BatchOptions options = cli::BatchOptionsOf(invocation);
        // Default check texts are read once, so a bad one is a usage error.
        (void)ReadCheckSettings(invocation.beam.checks);
        return cli::RunBatchFile(*invocation.csv_path, invocation.xlsx_path, std::cout, options);
    }
    if (invocation.sweep) {
        if (invocation.plot_path) {
            cli::CheckPlotsAvailable();
        }
        cli::ExpandSectionKey(invocation);
        study::Study study = cli::PrepareSweep(invocation);
        study.RunAll();
        const ExitStatus status = invocation.xlsx_path ? cli::WriteSweepXlsx(study, *invocation.xlsx_path)
                                                       : cli::WriteSweepCsv(study, std::cout);
        if (invocation.plot_path) {
            cli::WritePlots(study, *invocation.plot_path);
        }
        if (study.Values().sections) {
            std::cout.flush();
            std::cerr << cli::LightestLine(study) << '\n';
        }
        return status;
    }
    if (invocation.input_path) {
        cli::TakeInputsFromBeamFile(invocation);
    }
    if (invocation.design) {
        cli::SplitSearchedKeys(invocation);
        cli::CheckSectionKey(invocation);
        cli::ExpandSectionKey(invocation);
        return cli::RunDesign(invocation, std::cout, std::cerr);
    }
    cli::ExpandSectionKey(invocation);
    if (invocation.save_path) {
        cli::SaveBeamFile(invocation);
    }
    return invocation.json ? cli::RunSingleJson(invocation, std::cout, std::cerr)
                           : cli::RunSingle(invocation, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Calculation errors are results; a command error ends the command with
    // its message, and anything else with its description.
    ExitStatus status = ExitStatus::BeamFailed;
    try {
        status = Run(argc, argv);
    } catch (const srcbeam::cli::CommandError& error) {
        std::cout.flush();
        status = error.Status();
        Report(error.what(), status);
    } catch (const srcbeam::ProblemError& error) {
        std::cout.flush();
        status = StatusOf(error.problem());
        Report(srcbeam::cli::ProblemText(error.problem()), status);
    } catch (const std::bad_alloc&) {
        std::cerr << "srcbeam-calc: out of memory\n";
        status = ExitStatus::InputOutput;
    } catch (const std::exception& error) {
        std::cerr << "srcbeam-calc: " << srcbeam::cli::EscapeControls(error.what()) << '\n';
        status = ExitStatus::BeamFailed;
    }
    // A message that could not be written leaves the caller nothing to go by
    // but the status.
    if (!std::cerr.flush()) {
        status = ExitStatus::InputOutput;
    }
    return static_cast<int>(status);
}
