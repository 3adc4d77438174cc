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

// The threads, taking the tasks in the order given; stopped and joined when
// it goes, after the tasks they hold are done.
class WorkerPool {
public:
    WorkerPool(std::size_t threads, const BlockWork& work) : work_(work)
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
            task->result = work_(task->block);
            task->block = {};
            const std::lock_guard lock(mutex_);
            task->ready = true;
            task_done_.notify_all();
        }
    }

    const BlockWork& work_;
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable task_done_;
    std::deque<Task*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

void RunBlocksInOrder(CsvBlockReader& blocks, std::size_t threads, const BlockWork& work, const BlockDone& done)
{
    if (threads <= 1) {
        while (std::optional<CsvBlock> block = blocks.Next()) {
            BlockResult result = work(*block);
            done(result);
        }
        return;
    }
    // Declared before the pool, so that it outlives the threads using it.
    std::deque<std::unique_ptr<Task>> started;
    WorkerPool pool(threads, work);
    bool more = true;
    for (;;) {
        while (more && started.size() < threads * BlocksAheadPerThread) {
            std::optional<CsvBlock> block = blocks.Next();
            if (!block) {
                more = false;
                break;
            }
            started.push_back(std::make_unique<Task>(Task{std::move(*block), {}, false}));
            pool.Add(*started.back());
        }
        if (started.empty()) {
            return;
        }
        pool.WaitFor(*started.front());
        done(started.front()->result);
        started.pop_front();
    }
}

}  // namespace srcbeam::cli
