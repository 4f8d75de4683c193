#include "engine/core/FrameQueue.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace eng;

// Several threads post while the frame thread drains: every task runs exactly once, on the
// draining thread, and each poster's tasks run in the order it posted them.
TEST(FrameQueue, ManyPostersOneDrainerLoseNothingAndKeepEachPostersOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 20000;
    FrameQueue q;
    std::vector<int> lastSeen(kThreads, -1);  // touched only by the draining thread
    std::vector<int> ran(kThreads, 0);
    bool outOfOrder = false;
    const std::thread::id drainer = std::this_thread::get_id();
    bool wrongThread = false;
    std::atomic<int> finished{0};

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                q.Post([&, t, i] {
                    if (std::this_thread::get_id() != drainer) wrongThread = true;
                    if (i != lastSeen[t] + 1) outOfOrder = true;
                    lastSeen[t] = i;
                    ++ran[t];
                });
            finished.fetch_add(1);
        });
    size_t total = 0;
    while (finished.load() < kThreads) total += q.Drain();
    for (std::thread& p : posters) p.join();
    total += q.Drain();

    EXPECT_EQ(total, size_t(kThreads) * kPerThread);
    EXPECT_FALSE(outOfOrder);
    EXPECT_FALSE(wrongThread);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ran[t], kPerThread) << "thread " << t;
    EXPECT_EQ(q.pending(), 0u);
}

// A task that posts (a report that asks for a reload) is run by the next drain, not this one,
// and a task that throws does not make the rest of its batch run twice.
TEST(FrameQueue, PostsFromATaskWaitForTheNextDrainAndAThrowRunsNothingTwice) {
    FrameQueue q;
    int runs = 0;
    q.Post([&] {
        ++runs;
        q.Post([&] { runs += 10; });
    });
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(q.pending(), 1u);
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(runs, 11);

    q.Post([] { throw 1; });
    q.Post([&] { ++runs; });
    EXPECT_THROW(q.Drain(), int);
    q.Post([&] { runs += 100; });
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(runs, 111);
}

// The world drains the process's queue once a frame, after input and before any component
// runs, so work posted from another thread is seen by that frame's starts and updates.
TEST(FrameQueue, TheWorldDrainsTheMainQueueBeforeStartsAndUpdates) {
    struct Probe : Component {
        std::vector<std::string>* log = nullptr;
        void OnStart() override { log->push_back("start"); }
        void OnUpdate() override { log->push_back("update"); }
    };
    World w;
    std::vector<std::string> log;
    w.CreateObject("P")->AddComponent<Probe>()->log = &log;
    std::thread([&] { FrameQueue::Main().Post([&] { log.push_back("report"); }); }).join();
    w.Step(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"report", "start", "update"}));
    w.Step(1.0f / 60);
    EXPECT_EQ(log.size(), 4u);
}
