// The floor of the batch benchmark: the calculations the batch runs and
// nothing around them. The same cases as the generated CSV, split into
// fields and set into cases before the count starts (the rows repeat every
// RowPeriod), each run by the same runner as srcbeam-calc --csv with no
// observer and, as without --check, no design checks, its results and error
// formatted as the batch's cells; nothing is read or written. Run with 0 rows
// it does everything but the rows, so that the cost of a row is the
// difference of two runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/generated_beams.h"
#include "calc/beam_record.h"
#include "cli/record_text.h"
#include "table/csv_writer.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: batch_floor ROWS\n");
        return 2;
    }
    const long rows = std::atol(argv[1]);
    std::vector<srcbeam::BeamCase> cases;
    for (long i = 0; i < srcbeam::bench::RowPeriod; ++i) {
        srcbeam::BeamCase beam;
        const std::vector<std::string> fields = srcbeam::bench::GeneratedFields(i);
        for (std::size_t column = 0; column < fields.size(); ++column) {
            beam.SetByKey(*srcbeam::FindCaseField(srcbeam::bench::GeneratedKeys[column]), fields[column]);
        }
        cases.push_back(std::move(beam));
    }
    std::size_t bytes = 0;
    srcbeam::table::CsvWriter writer([&bytes](std::string_view formatted) { bytes += formatted.size(); });
    for (long i = 0; i < rows; ++i) {
        const srcbeam::BeamRecord record =
            srcbeam::RunCase(cases[static_cast<std::size_t>(i % srcbeam::bench::RowPeriod)],
                             srcbeam::RecordDetail::Outcome, srcbeam::CheckDetail::Skipped);
        for (const srcbeam::ResultInfo& info : srcbeam::ResultTable) {
            const auto& text = record.runs.ResultText(info.result);
            writer.Field(text ? std::string_view(*text) : std::string_view());
        }
        const std::optional<std::string> error = srcbeam::cli::ErrorText(record);
        writer.Field(error ? std::string_view(*error) : std::string_view());
        writer.Field(srcbeam::cli::ErrorKey(record));
        writer.EndRow();
    }
    writer.Finish();
    // Keeps the formatting from being optimised away.
    return bytes == 1 ? 1 : 0;
}
