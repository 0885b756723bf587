#include "platform/foundation/DispatchQueue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"

namespace foundation {

namespace {

thread_local DispatchQueue* tCurrentQueue = nullptr;

// Tasks queued on or running in any worker pool (serial queues and the global pool), for tests that
// wait until the app is idle. A task counts until it returned and its captures are destroyed, so
// whatever it posted elsewhere is already visible when the count drops.
std::atomic<std::size_t> gOutstandingWork{0};

class MainQueue final : public DispatchQueue {
public:
    MainQueue() : DispatchQueue("com.apple.main-thread") {}
    // The current environment's loop: a session that kept this queue past its environment still
    // delivers somewhere alive. Like dispatch_async, the task belongs to the queue once posted.
    void async(Task task) override { RunLoop::main().post(std::move(task)).detach(); }
    bool isCurrent() const override { return RunLoop::isMainThread(); }
};

// Worker threads fed from one deque. A serial queue is a pool of one. The threads share the
// queue's state, not the queue object, so the last reference may be dropped by one of its own
// tasks: that thread finishes what is queued and exits on its own.
class WorkerPool : public DispatchQueue {
public:
    WorkerPool(std::string label, std::size_t threads)
        : DispatchQueue(std::move(label)), state_(std::make_shared<State>()) {
        state_->size = threads;
        state_->owner = this;
        state_->label = this->label();
    }

    ~WorkerPool() override {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(state_->mutex);
            state_->stopping = true;
            state_->owner = nullptr;
            threads = std::move(state_->threads);
        }
        state_->ready.notify_all();
        for (auto& t : threads) {
            if (t.get_id() == std::this_thread::get_id()) {
                t.detach();
            } else if (t.joinable()) {
                t.join();
            }
        }
    }

    void async(Task task) override {
        {
            std::lock_guard lock(state_->mutex);
            ++gOutstandingWork;
            state_->tasks.push_back(std::move(task));
            if (state_->threads.size() < state_->size && state_->idle == 0) {
                state_->threads.emplace_back([state = state_] { work(state); });
            }
        }
        state_->ready.notify_one();
    }

    bool isCurrent() const override { return tCurrentQueue == this; }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<Task> tasks;
        std::vector<std::thread> threads;
        std::size_t size = 1;
        std::size_t idle = 0;
        bool stopping = false;
        DispatchQueue* owner = nullptr;
        // Kept here, not read from the owner: a queue released by its own task is gone while its
        // thread finishes the queue.
        std::string label;
    };

    static void work(const std::shared_ptr<State>& state) {
        std::unique_lock lock(state->mutex);
        tCurrentQueue = state->owner;
        for (;;) {
            ++state->idle;
            state->ready.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
            --state->idle;
            if (state->tasks.empty()) {
                tCurrentQueue = nullptr;
                return;  // stopping, and everything queued has run
            }
            Task task = std::move(state->tasks.front());
            state->tasks.pop_front();
            lock.unlock();
            if (state->size == 1) {
                // A serial queue is a sequence: sequence checkers bound to it accept its tasks.
                ScopedSequence sequence(state.get(), state->label.c_str());
                task();
            } else {
                task();
            }
            task = nullptr;
            --gOutstandingWork;
            lock.lock();
            tCurrentQueue = state->owner;
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace

namespace detail {

std::shared_ptr<DispatchQueue> makeMainQueue() {
    return std::make_shared<MainQueue>();
}

std::unique_ptr<DispatchQueue> makeConcurrentQueue(std::string label, std::size_t threads) {
    return std::make_unique<WorkerPool>(std::move(label), threads);
}

}  // namespace detail

DispatchQueue& DispatchQueue::main() {
    return Environment::current().mainQueue();
}

DispatchQueue& DispatchQueue::global() {
    return Environment::current().globalQueue();
}

struct QueueFactory {
    static std::shared_ptr<DispatchQueue> serial(std::string label) {
        std::shared_ptr<DispatchQueue> queue = std::make_shared<WorkerPool>(std::move(label), 1);
        queue->weakSelf_ = queue;
        return queue;
    }
    static std::shared_ptr<DispatchQueue> concurrent(std::string label) {
        std::shared_ptr<DispatchQueue> queue =
            std::make_shared<WorkerPool>(std::move(label), DispatchQueue::kConcurrentThreads);
        queue->weakSelf_ = queue;
        return queue;
    }
};

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(std::string label) {
    return QueueFactory::serial(std::move(label));
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeConcurrent(std::string label) {
    return QueueFactory::concurrent(std::move(label));
}

std::size_t DispatchQueue::outstandingWork() {
    return gOutstandingWork.load();
}

DispatchQueue* DispatchQueue::current() {
    if (tCurrentQueue) {
        return tCurrentQueue;
    }
    return RunLoop::isMainThread() ? &main() : nullptr;
}

void DispatchQueue::asyncAfter(double delaySeconds, Task task, SourceOrigin origin) {
    // Like dispatch_after, the delayed task belongs to the queue, not to the caller.
    if (&main() == this) {
        RunLoop::main().postAfter(delaySeconds, std::move(task), origin).detach();
        return;
    }
    if (!weakSelf_.expired()) {
        RunLoop::main()
            .postAfter(
                delaySeconds,
                [weak = weakSelf_, task = std::move(task)]() mutable {
                    if (auto queue = weak.lock()) {
                        queue->async(std::move(task));
                    }
                },
                origin)
            .detach();
        return;
    }
    // The global pool: its environment joins it and then drops the loop's pending work.
    RunLoop::main()
        .postAfter(
            delaySeconds, [this, task = std::move(task)]() mutable { async(std::move(task)); }, origin)
        .detach();
}

void DispatchQueue::sync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    async([&] {
        task();
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
}

void DispatchGroup::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::vector<std::pair<DispatchQueue*, DispatchQueue::Task>> ready;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0) {
            std::fprintf(stderr, "DispatchGroup::leave without enter\n");
            std::abort();
        }
        if (--count_ == 0) {
            std::swap(ready, waiting_);
        }
    }
    if (ready.empty()) {
        empty_.notify_all();
        return;
    }
    empty_.notify_all();
    for (auto& [queue, task] : ready) {
        queue->async(std::move(task));
    }
}

void DispatchGroup::notify(DispatchQueue& queue, DispatchQueue::Task task) {
    {
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            waiting_.emplace_back(&queue, std::move(task));
            return;
        }
    }
    queue.async(std::move(task));
}

bool DispatchGroup::wait(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    return empty_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                           [this] { return count_ == 0; });
}

void dispatchToMain(DispatchQueue::Task task) {
    DispatchQueue::main().async(std::move(task));
}

void assertMainThread(const char* where) {
    if (!RunLoop::isMainThread()) {
        std::ostringstream thread;
        thread << std::this_thread::get_id();
        std::fprintf(stderr, "%s must run on the main thread, called on thread %s\n", where,
                     thread.str().c_str());
        std::abort();
    }
}

}  // namespace foundation
