#pragma once
// The boundary between srcbeam-calc and its output module, the part of the
// command that draws with Qt: calculation sheets (--sheet) and study charts
// (--plot). The command loads the module the first time one of them is asked
// for, so a plain calculation or batch never maps a Qt library.
//
// Both sides are built from the same sources by the same compiler, so C++
// types cross the boundary by reference. The module has its own copy of the
// calculation library and so its own process-wide settings: the command hands
// it the decimal separator once, when it loads it. Failures come back as
// values, not exceptions, so the command raises them as its own errors.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/beam_record.h"
#include "cli/exit_status.h"
#include "study/study.h"

namespace srcbeam::cli {

struct OutputFailure {
    ExitStatus status = ExitStatus::InputOutput;
    std::string message;
};
using OutputOutcome = std::optional<OutputFailure>;

struct OutputModule {
    // A module from another build would read these structures with another
    // layout; the command refuses it unless all four agree with its own.
    std::uint32_t interface_version = 0;
    std::size_t record_size = 0;
    std::size_t study_size = 0;
    const char* build = nullptr;

    void (*set_decimal_separator)(const std::string& separator) = nullptr;
    OutputOutcome (*check_sheet_path)(const std::string& path) = nullptr;
    OutputOutcome (*write_sheet)(const std::string& path, const BeamRecord& record) = nullptr;
    OutputOutcome (*write_plots)(const study::Study& study, const std::string& path) = nullptr;
};

inline constexpr std::uint32_t OutputModuleInterface = 1;

// The file name of the module and the symbol it is entered by.
inline constexpr const char* OutputModuleFile = "srcbeam-calc-output.so";
inline constexpr const char* OutputModuleEntry = "srcbeam_calc_output_module";
using OutputModuleEntryFunction = const OutputModule* (*)();

// The module, loaded on the first call and kept for the life of the process.
// Raises an input/output CommandError naming the file when the module is
// missing, cannot be loaded or belongs to another build.
[[nodiscard]] const OutputModule& LoadOutputModule();

// Raises the module's failure as the command's error.
void RaiseOnFailure(const OutputOutcome& outcome);

}  // namespace srcbeam::cli
