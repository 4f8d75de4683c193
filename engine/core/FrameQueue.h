#pragma once
// Hands work from other threads (ad network reports, reward actions) to the frame thread.
// Any thread may Post; the frame thread runs what was posted at one fixed point of the
// frame (World::Step, right after the systems' BeginFrame). Work posted while a drain runs
// waits for the next one, so a task that posts again cannot keep a frame from ending.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class FrameQueue {
public:
    using Task = std::function<void()>;

    // The process's queue, drained by every World::Step.
    static FrameQueue& Main();

    // Any thread. Tasks from one thread run in the order they were posted.
    void Post(Task task);
    // Frame thread: runs every task posted before the call; returns how many ran.
    size_t Drain();
    // Any thread: tasks waiting for the next drain.
    size_t pending() const;
    // Drops what is waiting (tests, between runs).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
    std::vector<Task> running_;  // only the draining thread touches these two
    bool draining_ = false;
};

}  // namespace eng
