// The floor of the batch benchmark: reads the same CSV with the same reader
// as srcbeam-calc --csv and writes exactly the bytes the program writes, taken
// from a precomputed output instead of calculated. The benchmark's rows repeat
// with a period, so the program's output for one period, read at the start,
// supplies every row.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/csv_reader.h"
#include "table/csv_writer.h"

namespace {

// The header row and the data rows of a CSV, each as the writer spells it.
std::vector<std::string> EncodedRows(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> rows;
    srcbeam::cli::ReadCsv(in, path, [&rows](srcbeam::cli::CsvRecord& record) {
        std::ostringstream row;
        srcbeam::table::CsvWriter writer([&row](std::string_view bytes) { row << bytes; });
        for (const std::string& field : record.fields) {
            writer.Field(field);
        }
        writer.EndRow();
        writer.Finish();
        rows.push_back(row.str());
    });
    return rows;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: batch_floor INPUT.csv OUTPUT_OF_ONE_PERIOD.csv PERIOD\n");
        return 2;
    }
    const std::vector<std::string> output = EncodedRows(argv[2]);
    const std::size_t period = std::strtoul(argv[3], nullptr, 10);
    if (period == 0 || output.size() != period + 1) {
        std::fprintf(stderr, "batch_floor: %s must hold a header and %zu rows\n", argv[2], period);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::size_t row = 0;
    srcbeam::cli::ReadCsv(in, argv[1], [&](srcbeam::cli::CsvRecord&) {
        const std::string& bytes = row == 0 ? output[0] : output[1 + (row - 1) % period];
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        ++row;
    });
    return 0;
}
