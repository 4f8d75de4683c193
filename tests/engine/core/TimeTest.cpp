/*
 * Checks everything in the engine that depends on time: fixed steps, named timers and coroutine
 * routines. Each test builds its own world and moves it forward with explicit Step calls, so
 * results depend on the chosen step sizes and not on the machine's clock. Time scale is the
 * recurring theme: timers and ordinary waits follow scaled game time, while real-time waits ignore
 * it. The later timer tests also watch closures and timer nodes, to show when they are released
 * and who may reuse them.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace eng;

namespace {

struct Counter : Component {
    int fixed = 0;
    void OnFixedUpdate() override { ++fixed; }
};

// Takes whole steps until the time is covered, so it may overshoot by part of a step. The 1e-6
// keeps a small rounding shortfall in the running sum from adding another step.
void Advance(World& w, float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) w.Step(dt);
}

TEST(GameTime, FixedStepsFollowScaledTimeAndStallsAreClamped) {
    World w;
    auto* c = w.CreateObject("C")->AddComponent<Counter>();
    Advance(w, 1.0f);
    // One second at 0.02 s per fixed step is 50 steps; the tolerance of one allows for a remainder
    // not yet used up.
    EXPECT_NEAR(c->fixed, 50, 1);
    c->fixed = 0;
    // Without the clamp, five seconds would bring about 250 fixed steps in a single frame.
    w.Step(5.0f);  // a five-second stall adds at most maxFrameDelta
    EXPECT_LE(c->fixed, 5);
    c->fixed = 0;
    w.SetTimeScale(0.0001f);
    Advance(w, 10.0f);
    // Ten real seconds at this scale are 0.001 s of game time, far less than one fixed step.
    EXPECT_EQ(c->fixed, 0);
    EXPECT_NEAR(w.time().unscaledDeltaTime, 1.0f / 60, 1e-6);
    EXPECT_NEAR(w.time().deltaTime, 0.0001f / 60, 1e-9);
}

struct TimerUser : Component {
    std::vector<std::string> fired;
};

TEST(Timers, OnceRepeatingCancelAndPending) {
    World w;
    auto* t = w.CreateObject("T")->AddComponent<TimerUser>();
    // The numbers are the first delay and then the interval. A delay of 0 makes the first call due
    // at once, and it is counted below.
    t->InvokeRepeating("SetSpeed", 0, 0.15f, [t] { t->fired.push_back("speed"); });
    t->InvokeRepeating("SetFuelR", 1, 1, [t] { t->fired.push_back("fuel"); });
    t->Invoke("Once", 0.5f, [t] { t->fired.push_back("once"); });
    EXPECT_TRUE(t->IsInvoking("SetFuelR"));
    // Goes just beyond one second so that the timer due at 1 is certain to have fired, while the
    // next "speed" at 1.05 is not yet due.
    Advance(w, 1.001f, 0.001f);
    EXPECT_EQ(std::count(t->fired.begin(), t->fired.end(), "speed"), 7);  // 0, .15, ... .9
    EXPECT_EQ(std::count(t->fired.begin(), t->fired.end(), "fuel"), 1);
    EXPECT_EQ(std::count(t->fired.begin(), t->fired.end(), "once"), 1);
    EXPECT_FALSE(t->IsInvoking("Once"));
    t->CancelInvoke("SetSpeed");
    EXPECT_FALSE(t->IsInvoking("SetSpeed"));
    EXPECT_TRUE(t->IsInvoking("SetFuelR"));
    // Without a name, every timer of this component is cancelled.
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
}

TEST(Timers, RunOnScaledTimeKeepRunningWhileInactiveEndWithDestroy) {
    World w;
    Object* o = w.CreateObject("T");
    auto* t = o->AddComponent<TimerUser>();
    int n = 0;
    t->InvokeRepeating("tick", 1, 1, [&] { ++n; });
    w.SetTimeScale(0.0001f);
    Advance(w, 30.0f, 0.05f);
    EXPECT_EQ(n, 0);  // 30 s real is 0.003 s of game time
    w.SetTimeScale(1);
    o->SetActive(false);
    Advance(w, 2.0f, 0.05f);
    // Due at 1 and 2 s of game time. The clock has reached about 2.003 s, counting the 0.003 s
    // gained during the slow stretch, and the inactive object did not hold the timer back.
    EXPECT_EQ(n, 2);
    w.Destroy(o);
    Advance(w, 2.0f, 0.05f);
    EXPECT_EQ(n, 2);
    // Destroying the owner removes the timer itself, and does not merely silence its callback.
    EXPECT_EQ(w.pendingTimerCount(), 0u);
}

TEST(Timers, CallbackCanCancelItsOwnRepeatingTimer) {
    World w;
    auto* t = w.CreateObject("T")->AddComponent<TimerUser>();
    int n = 0;
    t->InvokeRepeating("StartTimer", 0, 1, [&] {
        // The calls come at 0, 1 and 2 s. Cancelling from inside the third must stop the timer
        // from being queued again, or there would be further calls over the ten seconds.
        if (++n == 3) t->CancelInvoke("StartTimer");
    });
    Advance(w, 10, 0.1f);
    EXPECT_EQ(n, 3);
}

TEST(Timers, CallbackMayCancelItselfAndOthersAndReAddWhileRunning) {
    World w;
    auto* a = w.CreateObject("A")->AddComponent<TimerUser>();
    auto* b = w.CreateObject("B")->AddComponent<TimerUser>();
    const std::string payload(64, 'x');  // kept on the heap, so a freed closure shows under the sanitizers
    a->InvokeRepeating("tick", 1, 1, [a, b, payload] {
        a->CancelInvoke("tick");
        b->CancelInvoke("late");
        // Takes the name that was cancelled two lines earlier, while the old closure is still
        // running. The new timer fires once at about 1.5 s, and the old one must not return at 2
        // or 3 s.
        a->Invoke("tick", 0.5f, [a] { a->fired.push_back("again"); });
        a->fired.push_back("tick " + std::to_string(payload.size()));  // after its own cancel
    });
    b->Invoke("late", 1, [b] { b->fired.push_back("late"); });  // due with "tick", after it
    Advance(w, 3, 0.05f);
    EXPECT_EQ(a->fired, (std::vector<std::string>{"tick 64", "again"}));
    EXPECT_TRUE(b->fired.empty());
    EXPECT_FALSE(a->IsInvoking());
    EXPECT_EQ(w.pendingTimerCount(), 0u);
}

// A timer chain that renews itself and stops after five checks. Cancelling before renewing leaves
// at most one check pending, even when Check is called directly.
struct Rechecker : Component {
    int checks = 0;
    void Check() {
        ++checks;
        CancelInvoke("check");  // a direct call replaces the pending one
        if (checks < 5) Invoke("check", 1, [this] { Check(); });
    }
};

TEST(Timers, ReusedTimersAnswerToTheirOwnNameAndLetGoOfTheirClosures) {
    World w;
    auto* r = w.CreateObject("R")->AddComponent<Rechecker>();
    auto token = std::make_shared<int>(0);
    int repeats = 0;
    // The token's use count shows which closures are alive: one for the local variable and one for
    // each timer holding a copy, so four once all three timers are set.
    r->InvokeRepeating("held", 1, 1, [token, &repeats] { ++repeats; });
    r->Invoke("once", 0.5f, [token] {});
    r->Invoke("dropped", 9, [token] {});
    r->CancelInvoke("dropped");
    EXPECT_EQ(token.use_count(), 3) << "a cancelled timer frees its closure at once";
    // Set after "dropped" was cancelled, so it may take over that timer's node. The IsInvoking
    // checks below make sure a reused node answers only to its new name.
    r->Invoke("check", 1, [r] { r->Check(); });
    Advance(w, 2.5f, 0.05f);
    EXPECT_EQ(token.use_count(), 2) << "a timer that ran once frees its closure; a repeating one keeps it";
    // The calls at 1 and 2 s; by the end, at 12.5 s, there have been twelve.
    EXPECT_EQ(repeats, 2);
    EXPECT_FALSE(r->IsInvoking("once"));
    EXPECT_FALSE(r->IsInvoking("dropped"));
    EXPECT_TRUE(r->IsInvoking("check"));
    // Two checks have run by 2.5 s and a third was due at 3 s. This call is the third instead, and
    // the last two follow at about 3.5 and 4.5 s.
    r->Check();  // out of turn: the pending check is replaced, not doubled
    Advance(w, 10, 0.05f);
    EXPECT_EQ(r->checks, 5);
    EXPECT_EQ(repeats, 12);
    r->CancelInvoke();
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(r->IsInvoking());
}

TEST(Timers, ReservedTimersKeepTheirNodesWhileOthersComeAndGo) {
    World w;
    Object* ro = w.CreateObject("R");
    auto* r = ro->AddComponent<TimerUser>();
    auto* o = w.CreateObject("O")->AddComponent<TimerUser>();
    // Sets aside two nodes that only this component's timers may use while it exists.
    r->ReserveTimers(2);
    EXPECT_EQ(w.spareTimerCount(), 2u);
    for (const char* n : {"a", "b", "c"}) o->InvokeRepeating(n, 1, 1, [] {});
    EXPECT_EQ(w.spareTimerCount(), 2u) << "others make their own nodes";
    o->CancelInvoke();
    EXPECT_EQ(w.spareTimerCount(), 5u);
    // Three of these take the free nodes left by the cancelled timers. The fourth needs a new
    // node, because the two still spare belong to the reservation.
    for (const char* n : {"a", "b", "c", "d"}) o->InvokeRepeating(n, 1, 1, [] {});
    EXPECT_EQ(w.spareTimerCount(), 2u) << "others reuse only the nodes beyond the reservation";

    r->InvokeRepeating("held", 0.5f, 1, [r] { r->fired.push_back("held"); });
    r->Invoke("once", 0.25f, [r] { r->fired.push_back("once"); });
    EXPECT_EQ(w.spareTimerCount(), 0u);
    Advance(w, 0.75f, 0.05f);
    EXPECT_EQ(r->fired, (std::vector<std::string>{"once", "held"}));
    EXPECT_EQ(w.spareTimerCount(), 1u) << "the finished one's node is kept for its owner";
    // One node is spare but reserved, so another component's timer has to make its own and the
    // count does not move.
    o->Invoke("e", 1, [] {});
    EXPECT_EQ(w.spareTimerCount(), 1u);
    r->Invoke("again", 1, [] {});
    EXPECT_EQ(w.spareTimerCount(), 0u);

    w.Destroy(ro);
    w.Step(0.01f);
    // The owner still had "held" and "again" pending; destroying it returns both nodes.
    EXPECT_EQ(w.spareTimerCount(), 2u);
    for (const char* n : {"f", "g"}) o->Invoke(n, 1, [] {});
    EXPECT_EQ(w.spareTimerCount(), 0u) << "a destroyed component's reservation is free for others";
    // All belong to the second component: a, b, c, d, e, f and g.
    EXPECT_EQ(w.pendingTimerCount(), 7u);
}

// Routines written as member coroutines that log around each wait. They use this component's log
// after every resume, so they must not outlive it.
struct Walker : Component {
    std::vector<std::string> log;
    Routine Game() {
        log.push_back("g0");
        co_await WaitSeconds(1);
        log.push_back("g1");
    }
    Routine Real() {
        log.push_back("r0");
        co_await WaitRealSeconds(1);
        log.push_back("r1");
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            log.push_back("f" + std::to_string(i));
            co_await NextFrame();
        }
    }
    // Has no end of its own, so it stops only when something outside ends it.
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
};

TEST(Routines, GameTimeCrawlsRealTimeDoesNot) {
    World w;
    auto* r = w.CreateObject("R")->AddComponent<Walker>();
    w.SetTimeScale(0.0001f);
    r->StartRoutine("g", r->Game());
    r->StartRoutine("r", r->Real());
    EXPECT_EQ(r->log, (std::vector<std::string>{"g0", "r0"}));  // ran to the first wait at once
    // This is 1.1 s of real time but only 0.00011 s of game time, so the real-time wait is over
    // and the game-time wait has barely begun.
    Advance(w, 1.1f, 0.05f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"g0", "r0", "r1"}));
    EXPECT_TRUE(r->IsRoutineRunning("g"));
    EXPECT_FALSE(r->IsRoutineRunning("r"));
    w.SetTimeScale(1);
    Advance(w, 1.1f, 0.05f);
    EXPECT_EQ(r->log.back(), "g1");
}

TEST(Routines, NextFrameStopByNameAndDeactivationEnds) {
    World w;
    Object* o = w.CreateObject("R");
    auto* r = o->AddComponent<Walker>();
    r->StartRoutine("frames", r->Frames());
    w.Step(0.01f);
    w.Step(0.01f);
    // StartRoutine logged f0 and the first two frames logged f1 and f2. The third frame resumes
    // the routine after its last wait, and it finishes without logging.
    w.Step(0.01f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"f0", "f1", "f2"}));
    r->log.clear();
    r->StartRoutine("loop", r->Forever());
    w.Step(0.01f);
    r->StopRoutine("loop");
    w.Step(0.01f);
    // One tick came from starting and one from the single frame before the stop; the frame after
    // it adds none.
    EXPECT_EQ(r->log.size(), 2u);
    r->StartRoutine("loop", r->Forever());
    o->SetActive(false);
    EXPECT_FALSE(r->IsRoutineRunning("loop"));
    EXPECT_FALSE(r->StartRoutine("loop", r->Forever()));  // refused while inactive
    // The routine ended when the object was deactivated, so the test starts a fresh one, which is
    // still waiting when its owner is destroyed.
    o->SetActive(true);
    r->StartRoutine("loop", r->Forever());
    w.Destroy(o);
    w.Step(0.01f);  // the frame is freed with its owner
    w.Step(0.01f);
}

}  // namespace
