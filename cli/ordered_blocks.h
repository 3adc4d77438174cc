#pragma once
// Runs work on the blocks of a CSV input on several threads and hands the
// results on in input order, on the calling thread. Reading stays ahead of
// the results by a few blocks per thread, so memory does not grow with the
// input.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

#include "cli/csv_blocks.h"

namespace srcbeam::cli {

// What the work made of one block: its rows formatted, whether any failed,
// and the error that ended its reading, to be raised after its rows.
struct BlockResult {
    std::string output;
    bool any_failed = false;
    std::exception_ptr error;
};

using BlockWork = std::function<BlockResult(const CsvBlock& block)>;
using BlockDone = std::function<void(BlockResult& result)>;

// With one thread the work runs on the calling thread. An error raised by
// done ends the run; blocks started already are finished and dropped.
void RunBlocksInOrder(CsvBlockReader& blocks, std::size_t threads, const BlockWork& work, const BlockDone& done);

}  // namespace srcbeam::cli
