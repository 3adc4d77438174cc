#pragma once
// Runs work on the blocks of a CSV input on several threads and hands the
// results on in input order, on the calling thread. Reading stays ahead of
// the results by a few blocks per thread, so memory does not grow with the
// input.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_blocks.h"

namespace srcbeam::cli {

// What the work made of one block: its rows formatted, whether any failed,
// and the error that ended its reading, to be raised after its rows.
struct BlockResult {
    std::string output;
    // Long runs of the block's own bytes in the output (an input cell echoed
    // as read), kept as views of the block rather than copied: each goes
    // after the first `at` bytes of output. Valid until the block's bytes go
    // back to the reader, after the result is done.
    struct Echo {
        std::size_t at = 0;
        std::string_view bytes;
    };
    std::vector<Echo> echoed;
    bool any_failed = false;
    std::exception_ptr error;
};

// Runs one block into a result that comes empty, its output keeping the
// storage an earlier block's grew.
using BlockWork = std::function<void(const CsvBlock& block, BlockResult& result)>;
// Made once on each thread that runs blocks: the work keeps what it needs
// (a formatter and its buffer) from block to block on that thread.
using MakeBlockWork = std::function<BlockWork()>;
using BlockDone = std::function<void(BlockResult& result)>;

// With one thread the work runs on the calling thread. An error raised by
// done ends the run; blocks started already are finished and dropped. The
// blocks' bytes go back to the reader and the results are used again, so a
// long input allocates no new buffer for each block.
void RunBlocksInOrder(CsvBlockReader& blocks, std::size_t threads, const MakeBlockWork& make_work,
                      const BlockDone& done);

}  // namespace srcbeam::cli
