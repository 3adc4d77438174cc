// The floor of the batch benchmark: reads a CSV with the same reader as
// srcbeam-calc --csv and writes every row back with the same writer, with no
// calculation.
#include <fstream>
#include <iostream>

#include "cli/csv_reader.h"
#include "cli/csv_writer.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: csv_passthrough FILE\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    std::ifstream in(argv[1], std::ios::binary);
    srcbeam::cli::CsvWriter writer(std::cout);
    srcbeam::cli::ReadCsv(in, argv[1], [&writer](srcbeam::cli::CsvRecord& record) {
        for (const std::string& field : record.fields) {
            writer.Field(field);
        }
        writer.EndRow();
    });
    writer.Finish();
    return 0;
}
