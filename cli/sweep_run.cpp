/*
 * Turns the sweep option into a study and writes that study as one table, either as CSV to a
 * stream or as a workbook. Both writers share WriteStudyTable, so the two forms get their content
 * from the same code.
 */
#include "cli/sweep_run.h"

#include <ostream>

#include "cli/checked_output.h"
#include "cli/problem_text.h"
#include "cli/xlsx_output.h"
#include "table/study_table.h"
#include "workbook/table_book.h"

namespace srcbeam::cli {

study::Study PrepareSweep(const Invocation& invocation)
{
    // Only a SweepError is turned into a usage error here; anything else thrown by either reader
    // passes unchanged.
    try {
        study::Sweep sweep = study::ParseSweep(*invocation.sweep);
        CheckSettings settings = ReadCheckSettings(invocation.beam.checks);
        return {invocation.beam.inputs, settings, std::move(sweep)};
    } catch (const study::SweepError& error) {
        throw UsageError(ProblemText(error.problem()));
    }
}

ExitStatus WriteSweepCsv(const study::Study& study, std::ostream& out)
{
    table::CsvWriter writer([&out](std::string_view bytes) { WriteChecked(out, bytes); });
    const bool anyFailed = table::WriteStudyTable(study, writer);
    // The rows are written in blocks; the last block and any write error
    // show only here.
    writer.Finish();
    FlushChecked(out);
    return anyFailed ? ExitStatus::BeamFailed : ExitStatus::Success;
}

ExitStatus WriteSweepXlsx(const study::Study& study, const std::string& path)
{
    // The table is complete in memory before the file is written, and WriteWorkbook words a
    // failure of that step.
    workbook::TableBook book;
    const bool anyFailed = table::WriteStudyTable(study, book);
    WriteWorkbook(path, [&] { book.Write(path); });
    return anyFailed ? ExitStatus::BeamFailed : ExitStatus::Success;
}

}  // namespace srcbeam::cli
