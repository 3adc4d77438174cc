#include "cli/ordered_blocks.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace srcbeam::cli {
namespace {

// Blocks read ahead per thread: enough that no thread waits on another's
// block while the results are written in order.
constexpr std::size_t BlocksAheadPerThread = 2;

struct Task {
    CsvBlock block;
    BlockResult result;
    bool ready = false;
};

// Empties a result for the next block, keeping its output's storage.
void Clear(BlockResult& result)
{
    result.output.clear();
    result.echoed.clear();
    result.any_failed = false;
    result.error = nullptr;
}

// The threads, taking the tasks in the order given; stopped and joined when
// it goes, after the tasks they hold are done.
class WorkerPool {
public:
    WorkerPool(std::size_t threads, const MakeBlockWork& make_work) : make_work_(make_work)
    {
        for (std::size_t i = 0; i < threads; ++i) {
            threads_.emplace_back([this] { Serve(); });
        }
    }
    ~WorkerPool()
    {
        {
            // Notified under the lock, so that a race checker sees every
            // wake-up tied to the state it announces.
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
            work_ready_.notify_all();
        }
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Add(Task& task)
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(&task);
        work_ready_.notify_one();
    }

    void WaitFor(const Task& task)
    {
        std::unique_lock lock(mutex_);
        task_done_.wait(lock, [&task] { return task.ready; });
    }

private:
    void Serve()
    {
        const BlockWork work = make_work_();
        for (;;) {
            Task* task = nullptr;
            {
                std::unique_lock lock(mutex_);
                work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) {
                    return;
                }
                task = queue_.front();
                queue_.pop_front();
            }
            // The work catches what its reading raises; only a failure to
            // allocate the result could escape, and that stops the program.
            work(task->block, task->result);
            const std::lock_guard lock(mutex_);
            task->ready = true;
            task_done_.notify_all();
        }
    }

    const MakeBlockWork& make_work_;
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable task_done_;
    std::deque<Task*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

void RunBlocksInOrder(CsvBlockReader& blocks, std::size_t threads, const MakeBlockWork& make_work,
                      const BlockDone& done)
{
    if (threads <= 1) {
        const BlockWork work = make_work();
        BlockResult result;
        while (std::optional<CsvBlock> block = blocks.Next()) {
            Clear(result);
            work(*block, result);
            done(result);
            blocks.Recycle(std::move(block->bytes));
        }
        return;
    }
    // Declared before the pool, so that they outlive the threads using them.
    std::deque<std::unique_ptr<Task>> started;
    std::vector<std::unique_ptr<Task>> finished;
    WorkerPool pool(threads, make_work);
    bool more = true;
    for (;;) {
        while (more && started.size() < threads * BlocksAheadPerThread) {
            std::optional<CsvBlock> block = blocks.Next();
            if (!block) {
                more = false;
                break;
            }
            std::unique_ptr<Task> task;
            if (finished.empty()) {
                task = std::make_unique<Task>();
            } else {
                task = std::move(finished.back());
                finished.pop_back();
                Clear(task->result);
                task->ready = false;
            }
            task->block = std::move(*block);
            pool.Add(*task);
            started.push_back(std::move(task));
        }
        if (started.empty()) {
            return;
        }
        pool.WaitFor(*started.front());
        std::unique_ptr<Task> task = std::move(started.front());
        started.pop_front();
        done(task->result);
        blocks.Recycle(std::move(task->block.bytes));
        finished.push_back(std::move(task));
    }
}

}  // namespace srcbeam::cli
