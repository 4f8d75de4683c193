#include "game/ui/MiniMapMarker.h"

#include "game/truck/PlayerCar.h"
#include "game/ui/LevelMap.h"
#include "engine/render/Camera.h"
#include "tests/game/missions/MissionSetup.h"
#include "tests/game/missions/WorldFixture.h"

namespace {

// A truck at the origin heading +z and a current mission whose destination can be moved.
class MapTest : public WorldTest {
protected:
    MapTest() {
        truck = world.CreateObject("Truck");
        PlayerCar::playerCarGo = truck;
        setup.SetUp(setup.Add(MissionType::Time, eng::Vec3(0), eng::Vec3(0, 0, 100)));
        dest = Mission::cMission->destinationPoint.get();
    }
    void PlaceDestination(const eng::Vec3& p) { dest->transform().SetPosition(p); }

    MissionSetup setup{world};
    eng::Object* truck = nullptr;
    eng::Object* dest = nullptr;
};

class MiniMapMarkerTest : public MapTest {
protected:
    MiniMapMarkerTest() {
        eng::Object* holder = world.CreateObject("MiniMap");
        arrow = world.CreateObject("Arrow", holder);
        arrow->SetActive(false);
        marker = holder->AddComponent<MiniMapMarker>();
    }
    void Track(const eng::Vec3& destination) {
        PlaceDestination(destination);
        marker->ShowMarker();
        world.Step(kFrame);
    }

    eng::Object* arrow = nullptr;
    MiniMapMarker* marker = nullptr;
};

TEST_F(MiniMapMarkerTest, TheArrowHidesWithin75UnitsAndPointsAlongTheRim) {
    const struct {
        eng::Vec3 destination;
        bool shown;
        eng::Vec2 arrowAt;
    } cases[] = {
        {{0, 0, 75}, false, {0, 0}},
        {{0, 0, 75.01f}, true, {0, 75}},
        {{0, 0, -300}, true, {0, -75}},  // straight behind
        {{300, 0, 0}, true, {75, 0}},    // straight to the right
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.destination.x) + ", " + std::to_string(c.destination.z));
        Track(c.destination);
        EXPECT_EQ(arrow->activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(arrow->transform().localPosition().x, c.arrowAt.x, 1e-3);
        EXPECT_NEAR(arrow->transform().localPosition().y, c.arrowAt.y, 1e-3);
    }
    truck->transform().SetRotation(eng::math::Euler(0, 90, 0));  // now the destination is ahead
    world.Step(kFrame);
    EXPECT_NEAR(arrow->transform().localPosition().y, 75, 1e-3);
    marker->HideMarker();
    EXPECT_FALSE(arrow->activeSelf());
}

class LevelMapTest : public MapTest {
protected:
    LevelMapTest() {
        camera = world.CreateObject("MapCamera", world.CreateObject("LevelMap"));
        camera->transform().SetPosition(eng::Vec3(0, 800, 0));
        cam = camera->AddComponent<eng::Camera>();
        eng::Object* holder = world.CreateObject("MapHolder");
        view = world.CreateObject("MapView", holder);
        view->SetActive(false);
        map = holder->AddComponent<LevelMap>();
    }

    eng::Object* camera = nullptr;
    eng::Camera* cam = nullptr;
    eng::Object* view = nullptr;
    LevelMap* map = nullptr;
};

TEST_F(LevelMapTest, OpeningFramesTruckAndDestinationByTheirDistance) {
    const struct {
        eng::Vec3 destination;
        float zoom, size;
        eng::Vec3 camera;
    } cases[] = {
        {{0, 0, 2000}, 1, 1000, {0, 800, 0}},      // clamped; the overview position
        {{0, 0, 50}, 0.1f, 100, {0, 800, 25}},     // clamped; over the midpoint
        {{600, 0, 0}, 0.6f, 600, {300, 800, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.destination.x) + ", " + std::to_string(c.destination.z));
        PlaceDestination(c.destination);
        map->Map();
        EXPECT_TRUE(view->activeSelf());
        EXPECT_NEAR(map->zoomLevel, c.zoom, 1e-4);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-2);
        EXPECT_LT(glm::distance(camera->transform().position(), c.camera), 1e-3);
        map->MapX();
        EXPECT_FALSE(view->activeSelf());
    }
}

TEST_F(LevelMapTest, ZoomStaysInItsRangeAndZoomingOutPastThreeQuartersShowsTheOverview) {
    PlaceDestination(eng::Vec3(0, 0, 700));
    map->Map();
    ASSERT_NEAR(map->zoomLevel, 0.7f, 1e-4);
    EXPECT_NEAR(camera->transform().position().z, 350, 1e-3);
    map->ZoomMap(-0.1f);
    EXPECT_NEAR(map->zoomLevel, 0.8f, 1e-4);
    EXPECT_LT(glm::distance(camera->transform().position(), eng::Vec3(0, 800, 0)), 1e-3);
    for (int i = 0; i < 5; ++i) map->ZoomMap(-0.1f);
    EXPECT_FLOAT_EQ(map->zoomLevel, 1);
    for (int i = 0; i < 15; ++i) map->ZoomMap(0.1f);
    EXPECT_FLOAT_EQ(map->zoomLevel, 0.1f);
    EXPECT_NEAR(cam->orthographicSize, 100, 1e-3);
}

}  // namespace
