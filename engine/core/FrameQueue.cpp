#include "engine/core/FrameQueue.h"

#include <utility>

namespace eng {

// Never destroyed: a network's thread may still post while the program exits.
FrameQueue& FrameQueue::Main() {
    static FrameQueue* queue = new FrameQueue();
    return *queue;
}

void FrameQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t FrameQueue::Drain() {
    if (draining_) return 0;  // a task that drains again: its batch is already running
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return 0;
        running_.swap(tasks_);
    }
    // Run outside the lock: a task may post, and a slow one must not hold up the posters.
    // The batch is cleared even if a task throws, so nothing runs twice.
    struct Done {
        FrameQueue& q;
        ~Done() {
            q.running_.clear();  // keeps its capacity: a steady trickle allocates nothing
            q.draining_ = false;
        }
    } done{*this};
    draining_ = true;
    const size_t n = running_.size();
    for (Task& t : running_) t();
    return n;
}

size_t FrameQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void FrameQueue::Clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

}  // namespace eng
