#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/LevelMap.h"
#include "game/ui/MapPlayerIcon.h"
#include "game/ui/MiniMapMarker.h"
#include "game/ui/PlayerMapMarker.h"
#include "tests/game/missions/MissionSetup.h"
#include "tests/game/missions/WorldFixture.h"

namespace {

float Heading(const eng::Object* o) { return eng::math::Repeat360(o->transform().eulerAngles().y); }

// The map's pieces: the map camera under "LevelMap", the map view, the world's player-map
// object, one map icon, and the truck's arrow made as a child of the truck.
class MapIconsTest : public WorldTest {
protected:
    MapIconsTest() {
        truck = world.CreateObject("Truck");
        truck->transform().SetPosition(eng::Vec3(10, 0, 20));
        PlayerCar::playerCarGo = truck;
        camera = world.CreateObject("MapCamera", world.CreateObject("LevelMap"));
        camera->transform().SetPosition(eng::Vec3(0, 800, 0));
        cam = camera->AddComponent<eng::Camera>();
        eng::Object* holder = world.CreateObject("MapHolder");
        world.CreateObject("MapView", holder)->SetActive(false);
        map = holder->AddComponent<LevelMap>();

        playerMap = world.CreateObject("PlayerMap");
        setup.manager->playerMapObj = playerMap;
        icon = world.CreateObject("Icon")->AddComponent<MapPlayerIcon>();

        eng::Object* markerObject = world.CreateObject("MapMarker", truck);
        arrow = world.CreateObject("Arrow", markerObject);
        marker = markerObject->AddComponent<PlayerMapMarker>();
    }
    float IconSize() const { return icon->transform().localScale().x; }
    float ArrowScale() const { return arrow->transform().localScale().x; }

    MissionSetup setup{world};
    eng::Object* truck = nullptr;
    eng::Object* camera = nullptr;
    eng::Camera* cam = nullptr;
    LevelMap* map = nullptr;
    eng::Object* playerMap = nullptr;
    MapPlayerIcon* icon = nullptr;
    eng::Object* arrow = nullptr;
    PlayerMapMarker* marker = nullptr;
};

TEST_F(MapIconsTest, TheTruckArrowStandsFreeAndFollowsPositionAndHeadingOnly) {
    EXPECT_EQ(marker->object()->parent(), nullptr);
    EXPECT_FLOAT_EQ(ArrowScale(), 100);
    truck->transform().SetPositionAndRotation(eng::Vec3(-40, 3, 7), eng::math::Euler(-12, 250, 8));
    world.Step(kFrame);
    EXPECT_LT(glm::distance(marker->transform().position(), eng::Vec3(-40, 3, 7)), 1e-4f);
    EXPECT_NEAR(marker->a.y, 250, 1e-2f);
    EXPECT_LT(eng::math::Angle(marker->transform().up(), eng::math::kUp), 1e-2f);  // level
    EXPECT_NEAR(Heading(marker->object()), 250, 1e-2f);
}

TEST_F(MapIconsTest, OpeningTheMapFixesAndSizesIconsAndClosingGivesThemBack) {
    EXPECT_FLOAT_EQ(IconSize(), 0.5f);
    playerMap->transform().SetEulerAngles(eng::Vec3(0, 90, 0));
    world.Step(kFrame);
    EXPECT_NEAR(Heading(icon->object()), 90, 1e-2f);

    setup.SetUp(setup.Add(MissionType::Time, truck->transform().position(), eng::Vec3(0, 0, 600)));
    map->Map();
    EXPECT_TRUE(icon->f);
    EXPECT_NEAR(map->zoomLevel, 0.6f, 1e-4f);
    EXPECT_NEAR(IconSize(), 1.2f, 1e-4f);    // 2 x zoom
    EXPECT_NEAR(ArrowScale(), 240, 1e-2f);   // 400 x zoom
    world.Step(kFrame);
    EXPECT_NEAR(Heading(icon->object()), 0, 1e-2f) << "fixed while the map is open";
    map->ZoomMap(0.1f);
    EXPECT_NEAR(IconSize(), 1.0f, 1e-4f);
    EXPECT_NEAR(ArrowScale(), 200, 1e-2f);

    map->MapX();
    EXPECT_FALSE(icon->f);
    EXPECT_FLOAT_EQ(IconSize(), 0.5f);
    EXPECT_FLOAT_EQ(ArrowScale(), 100);
    world.Step(kFrame);
    EXPECT_NEAR(Heading(icon->object()), 90, 1e-2f) << "turns with the player-map object again";
}

TEST_F(MapIconsTest, WithoutAMissionTheMapKeepsItsZoomAndCentresOnTheTruck) {
    map->zoomLevel = 0.4f;
    map->Map();
    EXPECT_FLOAT_EQ(map->zoomLevel, 0.4f);
    EXPECT_NEAR(cam->orthographicSize, 400, 1e-3f);
    EXPECT_LT(glm::distance(camera->transform().position(), eng::Vec3(10, 800, 20)), 1e-4f);
    map->ZoomMap(-0.4f);  // past three quarters: the overview position
    EXPECT_LT(glm::distance(camera->transform().position(), eng::Vec3(0, 800, 0)), 1e-4f);
}

TEST_F(MapIconsTest, TheRimArrowIsLaidOutWhereItPoints) {
    eng::Object* holder = world.CreateObject("Marker");
    eng::Object* rimArrow = world.CreateObject("Arrow", holder);
    auto* rect = rimArrow->AddComponent<eng::RectTransform>();
    rimArrow->SetActive(false);
    auto* rim = holder->AddComponent<MiniMapMarker>();
    setup.SetUp(setup.Add(MissionType::Time, truck->transform().position(), eng::Vec3(300, 0, 0)));
    rim->ShowMarker();
    world.Step(kFrame);
    ASSERT_TRUE(rimArrow->activeSelf());
    EXPECT_NEAR(rect->anchoredPosition.x, 75, 1e-3f);  // straight to the right
    EXPECT_NEAR(rect->anchoredPosition.y, 0, 1e-3f);
}

}  // namespace
