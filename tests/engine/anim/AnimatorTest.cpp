#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

float YawOf(const Transform& t) {
    const Vec3 f = t.localRotation() * math::kForward;
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}

// A figure with an arm and a leg. Clip 0 swings the arm (a 2 s loop whose last key is at
// 1 s, so it closes back over the second half); clip 1 lifts the leg once and holds it;
// clip 2 names a child that is not there next to one that is.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Object* root = world.CreateObject("Figure");
        arm = &world.CreateObject("Arm", world.CreateObject("Body", root))->transform();
        leg = &world.CreateObject("Leg", root)->transform();
        AnimClip swing{"swing", 2, true, {{"Body/Arm", {0, 1}, {{0, 0, 0}, {0, 2, 0}}, {{0, 0, 0}, {0, 90, 0}}, {}}}};
        AnimClip lift{"lift", 1, false, {{"Leg", {0, 1}, {}, {}, {{1, 1, 1}, {1, 3, 1}}}}};
        AnimClip broken{"broken", 1, true,
                        {{"Tail", {0, 1}, {{0, 0, 0}, {1, 0, 0}}, {}, {}}, {"Leg", {0}, {{0, 5, 0}}, {}, {}}}};
        previous = SetLogSink([this](LogLevel, std::string_view l) { warnings.emplace_back(l); });
        animator = root->AddComponent<Animator>();
        animator->clips = {swing, lift, broken};
        animator->crossFade = 0;
    }
    ~AnimatorTest() override { SetLogSink(previous); }
    void Run(float seconds, float dt = 0.05f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Step(dt);
    }

    World world;
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> warnings;
    LogSink previous;
};

TEST_F(AnimatorTest, TheParameterPicksTheClipAndKeysAreInterpolated) {
    world.Step(0.0f);
    EXPECT_EQ(animator->clip(), 0);  // parameter 0 from the start
    Run(0.5f);
    ExpectNear(arm->localPosition(), {0, 1, 0});
    EXPECT_NEAR(YawOf(*arm), 45, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(YawOf(*arm), 90, 1e-3f);
    // Past the last key the loop closes back to the first, then starts over.
    Run(0.5f);
    ExpectNear(arm->localPosition(), {0, 1, 0});
    Run(0.75f);
    ExpectNear(arm->localPosition(), {0, 0.5f, 0});
    EXPECT_NEAR(animator->clipTime(), 0.25f, 1e-4f);

    animator->SetInteger("a", 1);
    EXPECT_EQ(animator->GetInteger("a"), 1);
    EXPECT_EQ(animator->clip(), 1);
    Run(0.5f);
    ExpectNear(leg->localScale(), {1, 2, 1});
    Run(2);  // a clip that does not loop holds its end
    ExpectNear(leg->localScale(), {1, 3, 1});
    const Vec3 armHeld = arm->localPosition();
    ExpectNear(armHeld, {0, 0.5f, 0});  // the arm is not in this clip: left alone
}

TEST_F(AnimatorTest, ChangingClipBlendsFromThePoseOfTheMoment) {
    animator->crossFade = 0.5f;
    animator->clips.push_back({"arm-down", 1, true, {{"Body/Arm", {0}, {{0, -2, 0}}, {}, {}}}});
    world.Step(0.0f);
    Run(1.0f);
    ExpectNear(arm->localPosition(), {0, 2, 0});
    animator->SetInteger("a", 3);
    Run(0.25f);
    ExpectNear(arm->localPosition(), {0, 0, 0});  // halfway from 2 to -2
    Run(0.25f);
    ExpectNear(arm->localPosition(), {0, -2, 0});
}

TEST_F(AnimatorTest, BadTracksAndUnknownParametersAreSkippedWithAWarning) {
    animator->clips.push_back({"unsorted", 1, true, {{"Leg", {1, 0}, {{0, 0, 0}, {1, 1, 1}}, {}, {}}}});
    animator->clips.push_back({"short", 1, true, {{"Leg", {0, 1}, {{0, 0, 0}}, {}, {}}}});
    world.Step(0.0f);
    animator->SetInteger("a", 2);
    ExpectNear(leg->localPosition(), {0, 5, 0});  // the good track of the clip plays
    for (int32_t clip : {3, 4}) animator->SetInteger("a", clip);
    animator->SetInteger("speed", 1);
    EXPECT_EQ(animator->GetInteger("a"), 4);
    const char* expected[] = {"no child \"Tail\"", "key times out of order", "1 values for 2 key times",
                              "no parameter \"speed\""};
    ASSERT_EQ(warnings.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(warnings[i].find(expected[i]), std::string::npos) << warnings[i];

    // A value that is no clip's index stops the clips where they are.
    animator->SetInteger("a", 0);
    Run(0.5f);
    animator->SetInteger("a", 9);
    EXPECT_EQ(animator->clip(), -1);
    const Vec3 held = arm->localPosition();
    Run(1);
    ExpectNear(arm->localPosition(), held);
}

TEST_F(AnimatorTest, APausedWorldHoldsThePose) {
    world.Step(0.0f);
    Run(0.5f);
    world.SetTimeScale(0.0001f);
    Run(5);
    EXPECT_NEAR(YawOf(*arm), 45, 0.1f);
}

TEST_F(AnimatorTest, FarFromTheMainCameraTheClipRunsOnUnposed) {
    Object* eye = world.CreateObject("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition({0, 0, 200});
    animator->cullDistance = 100;
    world.Step(0.0f);
    Run(0.5f);
    EXPECT_NEAR(YawOf(*arm), 0, 1e-3f);
    EXPECT_NEAR(animator->clipTime(), 0.5f, 1e-4f);
    eye->transform().SetPosition({0, 0, 50});
    Run(0.25f);
    EXPECT_NEAR(YawOf(*arm), 67.5f, 1e-3f);
}

}  // namespace
}  // namespace eng
