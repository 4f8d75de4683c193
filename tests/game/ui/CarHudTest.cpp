#include "game/ui/CarHud.h"

#include "tests/game/missions/WorldFixture.h"

namespace {

class CarHudTest : public WorldTest {
protected:
    CarHudTest() {
        rig = world.CreateObject("Rig");
        rig->transform().SetPosition(eng::Vec3(5, 5, 5));
        hud = world.CreateObject("CarHud", rig)->AddComponent<CarHud>();
        anchor = world.CreateObject("Anchor");
    }
    // A frame of exactly `dt` seconds, however long.
    void Step(float dt) {
        world.time().maxFrameDelta = std::max(dt, world.time().maxFrameDelta);
        world.Step(dt);
    }
    float Heading() const { return rig->transform().eulerAngles().y; }

    eng::Object* rig = nullptr;
    CarHud* hud = nullptr;
    eng::Object* anchor = nullptr;
};

TEST_F(CarHudTest, StaysWhereItWasPlacedUntilItHasATarget) {
    anchor->transform().SetPosition(eng::Vec3(100, 0, 0));
    for (int i = 0; i < 10; ++i) Step(kFrame);
    EXPECT_EQ(CarHud::carUI.get(), hud);
    EXPECT_EQ(rig->transform().position(), eng::Vec3(5, 5, 5));
    hud->SetTarget(&anchor->transform());
    EXPECT_EQ(rig->transform().position(), eng::Vec3(100, 0, 0)) << "moved at once";
}

TEST_F(CarHudTest, AtALongFrameItSitsJustBehindTheAnchorTurnedLikeTheTruck) {
    hud->SetTarget(&anchor->transform());
    anchor->transform().SetPositionAndRotation(eng::Vec3(10, 3, 20), eng::math::Euler(15, 90, 5));
    Step(1);  // both smoothing factors reach 1
    const eng::Vec3 p = rig->transform().position();
    EXPECT_NEAR(p.x, 10 - 0.1f, 1e-4);
    EXPECT_NEAR(p.y, 3, 1e-4);
    EXPECT_NEAR(p.z, 20, 1e-4);
    const eng::Vec3 e = rig->transform().eulerAngles();
    // Dropping the tilt parts of the rotation keeps the heading within a degree here.
    EXPECT_NEAR(e.y, 90, 1) << "the turn about the vertical axis alone";
    EXPECT_LT(std::min(e.x, 360 - e.x), 1e-3);
}

TEST_F(CarHudTest, TheSmoothedHeadingTurnsTheShortWayAndTheHeightLags) {
    hud->SetTarget(&anchor->transform());
    anchor->transform().SetRotation(eng::math::Euler(0, 350, 0));
    Step(1);
    anchor->transform().SetPositionAndRotation(eng::Vec3(0, 2, 0), eng::math::Euler(0, 10, 0));
    Step(0.1f);  // heading factor 0.15, height factor 0.3
    // The HUD's own rotation follows at once; the place behind the anchor follows the
    // smoothed heading: 350 + 20 x 0.15 = 353 degrees.
    EXPECT_NEAR(Heading(), 10, 0.5);
    const eng::Vec3 p = rig->transform().position();
    const float yaw = glm::radians(353.0f);
    EXPECT_NEAR(p.x, -0.1f * std::sin(yaw), 1e-3);
    EXPECT_NEAR(p.z, -0.1f * std::cos(yaw), 1e-3);
    EXPECT_NEAR(p.y, 0.6f, 1e-3);
}

}  // namespace
