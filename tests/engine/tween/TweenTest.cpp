/*
 * Drives TweenSystem by stepping a world in fixed frames and compares the results with values
 * worked out by hand. Each tween call returns a handle on which the ease, delay, loops, clock and
 * completion callback are set; nothing moves until the world is stepped. The tests share the world
 * and the system of the TweenTest fixture, except the last, which makes its own to check that a
 * world has at most one system.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace eng {
namespace {

constexpr float kDt = 0.05f;

class TweenTest : public ::testing::Test {
protected:
    // Rounds to whole frames: 0.6 s gives 12 steps. Without the added 0.5, a quotient just below
    // 12 would be cut to 11.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) world.Step(kDt);
    }
    Object* Make(const char* name, Object* parent = nullptr) { return world.CreateObject(name, parent); }

    // The world is declared first because the tween system is built on it and must be destroyed
    // before it.
    World world;
    TweenSystem tweens{world};
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped.
void ExpectSameRotation(const Quat& a, const Quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

TEST_F(TweenTest, EachKindOfTargetEndsAtItsTargetValue) {
    // The parent is moved and scaled so that local and world values of the child differ; a tween
    // that mixed them up would miss its target.
    Object* parent = Make("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale(Vec3(2));
    Object* o = Make("Thing", parent);
    auto* group = o->AddComponent<CanvasGroup>();
    auto* image = o->AddComponent<Image>();
    auto* text = o->AddComponent<Text>();
    auto* rect = o->AddComponent<RectTransform>();
    Object* spinner = Make("Spinner");
    // Starting with a heading of 90 degrees makes the order of the two turns matter, which is what
    // tells world space from Space::Self below.
    spinner->transform().SetRotation(math::Euler(0, 90, 0));
    Object* selfSpinner = Make("SelfSpinner");
    selfSpinner->transform().SetRotation(math::Euler(0, 90, 0));
    Object* mover = Make("Mover");
    Object* eulerTurner = Make("EulerTurner");
    float plain = 0;
    Vec3 vector{0};
    float property = 1;
    Vec3 vectorProperty{1};

    tweens.Move(mover, {1, 2, 3}, 0.5f);
    tweens.MoveLocal(o, {0, 1, 0}, 0.5f);
    tweens.Scale(o, Vec3(3), 0.5f);
    tweens.RotateLocal(o, math::Euler(0, 45, 0), 0.5f);
    tweens.Rotate(parent, math::Euler(30, 0, 0), 0.5f);
    tweens.RotateLocalEuler(eulerTurner, {0, 359, 0}, 0.5f);
    tweens.RotateAround(spinner, {1, 0, 0}, 90, 0.5f);
    tweens.RotateAround(selfSpinner, {1, 0, 0}, 90, 0.5f, Space::Self);
    tweens.Alpha(group, 0.25f, 0.5f);
    tweens.Tint(image, {1, 0, 0, 0.5f}, 0.5f);
    tweens.Tint(text, {0, 1, 0, 1}, 0.5f);
    tweens.MoveAnchored(rect, {40, -20}, 0.5f);
    // A null target ties the tween to no object, so it runs until it ends or is cancelled.
    tweens.Value(nullptr, 0.0f, 5.0f, 0.5f, [&](float v) { plain = v; });
    tweens.Value(nullptr, Vec3(0), Vec3(1, 2, 3), 0.5f, [&](const Vec3& v) { vector = v; });
    // Property reads its start through the getter, here 1, while Value is given its start
    // directly.
    tweens.Property(nullptr, [&] { return property; }, [&](float v) { property = v; }, 4.0f, 0.5f);
    tweens.Property(nullptr, [&] { return vectorProperty; }, [&](const Vec3& v) { vectorProperty = v; }, Vec3(-1), 0.5f);
    // One for each call above; none has ended, since no frame has run.
    EXPECT_EQ(tweens.activeCount(), 16u);
    Run(0.6f);

    EXPECT_EQ(tweens.activeCount(), 0u);
    ExpectNear(mover->transform().position(), {1, 2, 3});
    ExpectNear(o->transform().localPosition(), {0, 1, 0});
    ExpectNear(o->transform().localScale(), Vec3(3));
    ExpectSameRotation(o->transform().localRotation(), math::Euler(0, 45, 0));
    ExpectSameRotation(parent->transform().rotation(), math::Euler(30, 0, 0));
    // The wider tolerance allows for the rounding of the way from angles to a quaternion and back.
    ExpectNear(eulerTurner->transform().localEulerAngles(), {0, 359, 0}, 1e-2f);
    // About the world x axis the turn comes after the heading; about its own, before.
    ExpectSameRotation(spinner->transform().rotation(), math::AngleAxis(90, {1, 0, 0}) * math::Euler(0, 90, 0));
    ExpectSameRotation(selfSpinner->transform().rotation(), math::Euler(0, 90, 0) * math::AngleAxis(90, {1, 0, 0}));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(text->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(rect->anchoredPosition, Vec2(40, -20));
    EXPECT_FLOAT_EQ(plain, 5);
    ExpectNear(vector, {1, 2, 3});
    EXPECT_FLOAT_EQ(property, 4);
    ExpectNear(vectorProperty, Vec3(-1));
}

TEST_F(TweenTest, EulerTweenTurnsTheLongWayWhileARotationTakesTheShortOne) {
    Object* euler = Make("Euler");
    Object* quat = Make("Quat");
    tweens.RotateLocalEuler(euler, {0, 270, 0}, 1);
    tweens.RotateLocal(quat, math::Euler(0, 270, 0), 1);
    Run(0.5f);
    // Halfway from 0 to 270 is 135. As a rotation 270 equals -90, whose half is -45, read back as
    // 315.
    EXPECT_NEAR(euler->transform().localEulerAngles().y, 135, 1e-2f);
    EXPECT_NEAR(quat->transform().localEulerAngles().y, 315, 1e-2f);
}

TEST_F(TweenTest, EaseShapesTheWayAndOvershootIsNotClamped) {
    float linear = 0, back = 0;
    tweens.Value(nullptr, 0.0f, 10.0f, 1, [&](float v) { linear = v; });
    tweens.Value(nullptr, 0.0f, 10.0f, 1, [&](float v) { back = v; }).SetEase(Ease::OutBack);
    Run(0.25f);
    EXPECT_NEAR(linear, 2.5f, 1e-4f);
    Run(0.5f);
    // The two runs add up to 0.75 s. OutBack is past its target by then, so the value must be
    // above 10 and not held at it.
    EXPECT_NEAR(back, 10 * ApplyEase(Ease::OutBack, 0.75f), 1e-3f);
    EXPECT_GT(back, 10);
}

TEST_F(TweenTest, EndlessPingPongGoesBackAndForth) {
    float v = -1;
    int completed = 0;
    tweens.Value(nullptr, 0.0f, 1.0f, 1, [&](float x) { v = x; }).SetPingPong().OnComplete([&] { ++completed; });
    struct Sample {
        float at, value;
    };
    // Cumulative times; the value rises over each even second and falls over each odd one.
    const Sample samples[] = {{0.25f, 0.25f}, {0.75f, 0.75f}, {1.25f, 0.75f}, {1.75f, 0.25f},
                              {2.25f, 0.25f}, {3.5f, 0.5f},   {10.1f, 0.1f},  {11.1f, 0.9f}};
    float now = 0;
    for (const Sample& s : samples) {
        // Run takes a duration, so it gets the time since the last sample.
        Run(s.at - now);
        now = s.at;
        EXPECT_NEAR(v, s.value, 1e-3f) << "at " << s.at << " s";
    }
    EXPECT_EQ(tweens.activeCount(), 1u);
    // An endless tween stays active and does not call its completion callback after a pass.
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, FiniteLoopsEndOnTheirLastPassAndCompleteOnce) {
    float pingPong = -1, restart = -1;
    int pingPongDone = 0, restartDone = 0;
    // Two passes of 0.5 s take 1 s and three take 1.5 s, so the tweens end at different checks
    // below.
    tweens.Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) { pingPong = x; }).SetPingPong(2).OnComplete([&] { ++pingPongDone; });
    tweens.Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float x) { restart = x; }).SetLoops(3).OnComplete([&] { ++restartDone; });
    // At 0.75 s both are halfway through their second pass: one falling from 1, the other rising
    // again from 0, so both show 0.5.
    Run(0.75f);
    EXPECT_NEAR(pingPong, 0.5f, 1e-3f);
    EXPECT_NEAR(restart, 0.5f, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(pingPongDone, 1);
    EXPECT_FLOAT_EQ(pingPong, 0);  // there and back
    // At 1.25 s the third pass is only half done.
    EXPECT_EQ(restartDone, 0);
    Run(0.5f);
    EXPECT_EQ(restartDone, 1);
    EXPECT_FLOAT_EQ(restart, 1);
    // More time must not bring the finished tweens back or call their callbacks again.
    Run(2);
    EXPECT_EQ(pingPongDone + restartDone, 2);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    Object* o = Make("Thing");
    bool done = false;
    tweens.MoveLocal(o, {10, 0, 0}, 1).SetDelay(0.5f).OnComplete([&] { done = true; });
    Run(0.25f);
    ExpectNear(o->transform().localPosition(), Vec3(0));
    o->transform().SetLocalPosition({4, 0, 0});  // moved while the tween waits
    Run(0.25f + 0.5f);
    // The tween starts from 4, where the object stood when the delay ended. Half of the second has
    // passed: 4 + (10 - 4) * 0.5 = 7. A start read when the tween was made would give 5.
    ExpectNear(o->transform().localPosition(), {7, 0, 0});
    Run(0.5f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, SetFromOverridesTheStartAndMustMatchTheKind) {
    Object* o = Make("Thing");
    auto* group = o->AddComponent<CanvasGroup>();
    // The object already has scale 1, so without the other start nothing would move. Halfway from
    // 1.1 to 1 is 1.05.
    tweens.Scale(o, Vec3(1), 1).SetFrom(Vec3(1.1f));
    tweens.Alpha(group, 1, 1).SetFrom(0.0f);
    Run(0.5f);
    ExpectNear(o->transform().localScale(), Vec3(1.05f));
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);

    std::vector<std::string> errors;
    LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { errors.emplace_back(l); });
    // Alpha works on a single number, so a Vec3 as its start is reported in the log.
    tweens.Alpha(group, 1, 1).SetFrom(Vec3(1));
    // The sink refers to a local vector, so it is removed before the ASSERT below, which may leave
    // the function.
    SetLogSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("does not match"), std::string::npos);
}

TEST_F(TweenTest, UnscaledTweensPlayOnRealTimeWhileTheWorldCrawls) {
    Object* ui = Make("Panel");
    Object* car = Make("Car");
    auto* group = ui->AddComponent<CanvasGroup>();
    group->alpha = 0;
    bool uiDone = false, scaledCallDone = false, unscaledCallDone = false;
    // The scale is tiny but not zero, so scaled tweens still creep forward.
    world.SetTimeScale(0.0001f);
    tweens.Alpha(group, 1, 0.25f).SetEase(Ease::InSine).SetUnscaled().OnComplete([&] { uiDone = true; });
    tweens.Move(car, {100, 0, 0}, 0.25f);
    tweens.DelayedCall(0.15f, [&] { scaledCallDone = true; });
    tweens.DelayedCall(0.15f, [&] { unscaledCallDone = true; }).SetUnscaled();
    Run(0.3f);
    EXPECT_TRUE(uiDone);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(unscaledCallDone);
    EXPECT_FALSE(scaledCallDone);
    // The 0.3 s of real time are 0.00003 s of game time. Of a move of 100 units in 0.25 s that
    // makes 0.012.
    EXPECT_LT(car->transform().position().x, 0.02f);
}

TEST_F(TweenTest, DestroyedTargetStopsQuietly) {
    Object* gone = Make("Gone");
    Object* stays = Make("Stays");
    auto* group = stays->AddComponent<CanvasGroup>();
    int completions = 0, steps = 0;
    tweens.Move(gone, {5, 0, 0}, 1).OnComplete([&] { ++completions; });
    // The counter shows whether the setter still runs after the target is gone.
    tweens.Value(gone, 0.0f, 1.0f, 1, [&](float) { ++steps; });
    tweens.DelayedCall(gone, 0.5f, [&] { ++completions; });
    tweens.Alpha(group, 0, 1).OnComplete([&] { ++completions; });
    Run(0.2f);
    world.Destroy(gone);
    world.Destroy(group);  // the component alone; its object lives on
    world.Step(kDt);       // destroys land at the end of the frame
    // Read only after the frame in which the object goes, because until then the tween may still
    // take a step.
    const int stepsBefore = steps;
    Run(2);
    EXPECT_EQ(steps, stepsBefore);
    EXPECT_EQ(completions, 0);
    // The tweens are dropped and not merely paused, and none of them counts as completed.
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, CancellingStopsTweensAndCallsWithoutCallbacks) {
    Object* a = Make("A");
    Object* b = Make("B");
    std::vector<std::string> ran;
    // Builds a callback with its own copy of the name; ran is held by reference and outlives the
    // callbacks.
    auto note = [&](std::string s) { return [&ran, s] { ran.push_back(s); }; };
    Tween single = tweens.Move(a, {1, 0, 0}, 0.5f).OnComplete(note("single"));
    tweens.Scale(a, Vec3(2), 0.5f).OnComplete(note("a scale"));
    tweens.DelayedCall(a, 0.5f, note("a call"));
    tweens.Scale(b, Vec3(2), 0.5f).OnComplete(note("b scale"));
    // Cancels one tween through its handle; the scale and the call on the same object go on until
    // Cancel(a).
    single.Cancel();
    EXPECT_FALSE(single.active());
    single.SetDelay(3).OnComplete(note("stale handle"));  // no effect
    tweens.Cancel(a);
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_TRUE(tweens.IsTweening(b));
    Run(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"b scale"}));
    // The scale tween was cancelled before the first frame, so it has changed nothing.
    ExpectNear(a->transform().localScale(), Vec3(1));

    ran.clear();
    tweens.Scale(b, Vec3(3), 0.5f).OnComplete(note("tween"));
    tweens.DelayedCall(0.2f, note("call"));
    tweens.DelayedCall(0.2f, note("real call")).SetUnscaled();
    // Takes in tweens and delayed calls alike, whether tied to an object or not, and on both
    // clocks.
    tweens.CancelAll();
    EXPECT_EQ(tweens.activeCount(), 0u);
    Run(1);
    EXPECT_TRUE(ran.empty());
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweens) {
    Object* o = Make("Thing");
    std::vector<std::string> ran;
    // A chain: the second step starts from where the first ended.
    tweens.MoveLocal(o, {1, 0, 0}, 0.5f).OnComplete([&] {
        ran.push_back("first");
        // Starts a tween while the system is still working through a frame, so its list of tweens
        // has to allow additions during a callback.
        tweens.MoveLocal(o, {1, 1, 0}, 0.5f).OnComplete([&] { ran.push_back("second"); });
    });
    // A tween that cancels itself from its setter on its last step, and a call that
    // cancels everything.
    Tween self;
    // The setter refers to self, which is still empty while Value is being called. This works
    // because the setter first runs in a later frame, when the handle has been assigned.
    self = tweens.Value(nullptr, 0.0f, 1.0f, 0.5f, [&](float v) {
        if (v >= 1) self.Cancel();
    });
    // The cancel in the last step comes before completion, so "self" must not appear in the list.
    self.OnComplete([&] { ran.push_back("self"); });
    Run(0.75f);
    EXPECT_FALSE(self.active());
    // The first step took 0.5 s, and the second has had 0.25 s of its 0.5 s: y is halfway to 1.
    ExpectNear(o->transform().localPosition(), {1, 0.5f, 0});
    tweens.DelayedCall(0.1f, [&] {
        // This also stops the second step of the chain before its end, so "second" is not noted.
        // The call made right after it is new and must survive.
        tweens.CancelAll();
        tweens.DelayedCall(0.1f, [&] { ran.push_back("after cancel"); });
    });
    Run(0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "after cancel"}));
}

// Starts a tween from its first update.
class StartsTweenOnUpdate : public Component {
public:
    float value = -1;
    void OnUpdate() override {
        // Updates come with each frame; without this guard a new tween would begin in each of
        // them.
        if (started_) return;
        started_ = true;
        // Tied to its own object, so the tween stops when the object is destroyed and the setter
        // does not use a dead component.
        TweenSystem::Of(world()).Value(object(), 0.0f, 1.0f, 1, [this](float v) { value = v; });
    }

private:
    bool started_ = false;
};

TEST_F(TweenTest, TweenStartedDuringAFrameCountsFromTheNext) {
    auto* c = Make("Starter")->AddComponent<StartsTweenOnUpdate>();
    world.Step(kDt);  // starts it in OnUpdate
    // Still the value from before: the setter is not called in the frame in which the tween
    // starts.
    EXPECT_EQ(c->value, -1);
    world.Step(kDt);
    // One frame of a tween from 0 to 1 in 1 s gives 0.05, the length of the frame.
    EXPECT_NEAR(c->value, kDt, 1e-5f);
}

TEST_F(TweenTest, PlayClipUsesATemporarySourceThatEndsOnRealTime) {
    AudioSystem audio(world);
    AudioClip clip = AudioClips::Register("tween-test/click", 0.1f);
    // Game time nearly stands still, so the source can only be removed in time if real time
    // counts.
    world.SetTimeScale(0.0001f);
    AudioSource* s = tweens.PlayClip(clip, 0.5f, {1, 2, 3});
    ASSERT_NE(s, nullptr);
    // The reference turns empty when the object is destroyed, which the last check on holder
    // relies on.
    Ref<Object> holder = s->object();
    EXPECT_TRUE(s->isPlaying());
    ExpectNear(holder->transform().position(), {1, 2, 3});
    tweens.CancelAll();  // leaves sounds alone
    Run(0.05f);
    EXPECT_TRUE(s->isPlaying());
    // Together with the run before this makes 0.25 s, well past the clip's 0.1 s. The pointer s
    // must not be used from here on.
    Run(0.2f);
    EXPECT_FALSE(holder);

    // A clip that was not registered gives no source, even with an audio system present.
    EXPECT_EQ(tweens.PlayClip(AudioClip{}), nullptr);
}

TEST_F(TweenTest, PlayClipWithoutAnAudioSystemPlaysNothing) {
    std::vector<std::string> warnings;
    LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { warnings.emplace_back(l); });
    const size_t before = world.objectCount();
    EXPECT_EQ(tweens.PlayClip(AudioClips::Register("tween-test/beep", 0.1f)), nullptr);
    SetLogSink(previous);
    // An unchanged count shows that no temporary object was left behind.
    EXPECT_EQ(world.objectCount(), before);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no AudioSystem"), std::string::npos);
}

TEST(TweenSystemLookup, OnePerWorld) {
    World w;
    // Of throws when the world has no system, while Find, used at the end, returns null.
    EXPECT_THROW(TweenSystem::Of(w), std::logic_error);
    {
        TweenSystem t(w);
        EXPECT_EQ(&TweenSystem::Of(w), &t);
        // The braces are needed: as a statement, TweenSystem(w) would declare a new variable named
        // w.
        EXPECT_THROW(TweenSystem{w}, std::logic_error);
    }
    // The end of a system also removes it from its world, so the lookup finds nothing and no stale
    // pointer.
    EXPECT_EQ(TweenSystem::Find(w), nullptr);
}

}  // namespace
}  // namespace eng
