// The CSV input cut into blocks: any bytes, any block size, read block by
// block, give the records, lines, problems and errors of the same bytes read
// whole as one stream; and the batch on one thread and on three writes the
// same bytes with the same outcome.
//
// The first byte picks the block size (1 to 256 bytes); the rest is the
// input.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "calc/decimal_separator.h"
#include "calc/problem.h"
#include "cli/batch_run.h"
#include "cli/csv_blocks.h"
#include "cli/csv_reader.h"

namespace {

using namespace srcbeam::cli;

std::string Records(const std::function<void(const CsvRecordHandler&)>& read)
{
    std::string records;
    const CsvRecordHandler note = [&records](CsvRecord& record) {
        records += std::to_string(record.first_line) + '-' + std::to_string(record.last_line) + '[' +
                   std::string(record.problem) + ']';
        for (const std::string_view field : record.fields) {
            records += std::to_string(field.size()) + ':' + std::string(field);
        }
        records += '\n';
    };
    try {
        read(note);
    } catch (const CsvInputError& error) {
        records += error.what();
    }
    return records;
}

std::string Batch(const std::string& input, std::size_t jobs, std::size_t block_bytes)
{
    BatchOptions options;
    options.jobs = jobs;
    options.block_bytes = block_bytes;
    std::istringstream in(input);
    std::ostringstream out;
    std::string outcome;
    try {
        outcome = std::to_string(static_cast<int>(RunBatch(in, "fuzz input", out, options)));
    } catch (const CommandError& error) {
        outcome = error.what();
    } catch (const srcbeam::ProblemError& error) {
        outcome = error.what();
    }
    return out.str() + '\n' + outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    srcbeam::SetDecimalSeparator(".");
    const std::size_t block_bytes = std::size_t{data[0]} + 1;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::string whole = Records([&](const CsvRecordHandler& handler) {
        std::istringstream in(input);
        ReadCsv(in, "fuzz input", handler);
    });
    const std::string in_blocks = Records([&](const CsvRecordHandler& handler) {
        std::istringstream in(input);
        CsvBlockReader blocks(in, block_bytes);
        while (std::optional<CsvBlock> block = blocks.Next()) {
            ReadCsvBlock(*block, "fuzz input", handler);
            // Later blocks are read into the storage of earlier ones.
            blocks.Recycle(std::move(block->bytes));
        }
    });
    if (whole != in_blocks) {
        std::abort();
    }
    if (Batch(input, 1, input.size() + 1) != Batch(input, 3, block_bytes)) {
        std::abort();
    }
    return 0;
}
