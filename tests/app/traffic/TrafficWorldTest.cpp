// The shipped world with its traffic, while the autopilot drives the first missions' routes: no car
// ever appears where the camera sees it, and none stays beyond the removal distance longer
// than one removal check takes.
#include "app/GameRig.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/paths/RoadGraph.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/missions/Mission.h"
#include "game/state/GameSaver.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/UIWorld.h"
#include "game/world/CarAI.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;

class TrafficWorldTest : public ::testing::Test, protected app::RigParts {
protected:
    // There is no window to give a size, so it is set here; Seen measures screen positions against
    // it.
    TrafficWorldTest() : RigParts({.sounds = true}) { eng::Camera::SetScreenSize(1280, 720); }

    // Goes the player's way into a mission: the level is stored before the scene loads, then the
    // start and store buttons are pressed with frames in between for the game to react. The static
    // pointers to the car and the mission are checked last, since DriveToDestination uses them
    // unchecked.
    void StartMission(int32_t level) {
        GameSaver::CLevel(level);
        GameSaver::autoGraphics(true);
        std::string err;
        ASSERT_TRUE(world.LoadSceneNow("WorldNew", &err)) << err;
        world.Step(kFrame);
        UIWorld* ui = UIWorld::uiWorld.get();
        ASSERT_TRUE(ui && ui->btnMStart && ui->btnMStart->Press());
        Steps(20);
        ASSERT_TRUE(ui->btnStoreContinue && ui->btnStoreContinue->Press());
        Steps(10);
        ASSERT_TRUE(PlayerCar::playerCarGo && Mission::cMission);
    }
    // Builds the argument list as speed, then route points, then the destination. Without a road
    // graph or a route, only the destination remains and the autopilot heads straight for it.
    void DriveToDestination(float kmh) {
        const eng::Vec3 from = PlayerCar::playerCarGo->transform().position();
        const eng::Vec3 to = Mission::cMission->destinationPoint->transform().position();
        eng::Json args = eng::Json::array({kmh});
        if (const auto* roads = world.FindObjectOfType<eng::RoadGraph>())
            if (eng::RoadRoute r = roads->FindRoute(from, to); r.found)
                for (const eng::Vec3& p : r.points) args.push_back(eng::Json::array({p.x, p.y, p.z}));
        args.push_back(eng::Json::array({to.x, to.y, to.z}));
        // Looked up by name in the registry; null means that nothing registered the operation.
        const auto* driveTo = eng::TypeRegistry::Get().FindStaticOperation("Autopilot.DriveTo");
        ASSERT_TRUE(driveTo);
        (*driveTo)(args);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    // Whether the camera sees any corner of the car's drawn parts: in front, on the screen
    // and with nothing static between.
    static bool Seen(const eng::Camera& cam, const CarAI& car) {
        const glm::vec2 screen(eng::Camera::screenSize());
        const eng::Vec3 eye = cam.transform().position();
        const auto* body = car.GetComponent<eng::RigidBody>();
        for (const eng::MeshRenderer* r : car.object()->GetComponentsInChildren<eng::MeshRenderer>()) {
            const auto box = r->worldBounds();
            for (int k = 0; k < 8; ++k) {
                // The bits of k pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. So k = 5
                // is max x, min y, max z.
                const eng::Vec3 p((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                                  (k & 4) ? box.max.z : box.min.z);
                const eng::Vec3 s = cam.WorldToScreenPoint(p);
                // A corner at or behind the camera plane has z <= 0, and its x and y must not be
                // trusted as a screen position.
                if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > screen.x || s.y > screen.y) continue;
                eng::RaycastHit hit;
                eng::QueryFilter filter;
                filter.ignoreTriggers = true;
                // The line starts on the car itself, whose own colliders would otherwise hide
                // every corner.
                filter.ignoreBody = body;
                // Only a hit without a rigid body counts as cover. A building hides the car, but
                // another vehicle does not, as it may drive off the next moment.
                if (!eng::Physics::Linecast(p, eye, hit, filter) || hit.rigidBody()) {
                    std::printf("  %s seen: corner (%.1f %.1f %.1f) on screen at (%.0f, %.0f), %.1f m ahead%s%s\n",
                                car.name().c_str(), p.x, p.y, p.z, s.x, s.y, s.z, hit.object() ? ", past " : "",
                                hit.object() ? hit.object()->Path().c_str() : "");
                    return true;
                }
            }
        }
        return false;
    }
};

class TrafficOnRoute : public TrafficWorldTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(TrafficOnRoute, CarsAppearOutOfSightAndGoBackToThePoolBeyondSixtyFiveMetres) {
    StartMission(GetParam());
    DriveToDestination(50);
    std::set<const CarAI*> before;
    // Seconds in a row that each car has spent beyond the removal distance.
    std::map<const CarAI*, float> beyondFor;
    std::map<const CarAI*, eng::Vec3> lastAt;
    int appeared = 0, removed = 0, seenAppearing = 0, overstayed = 0;
    size_t most = 0;
    // At most 5400 frames, or 90 s of driving; the check after the loop fails if the mission is
    // not done by then.
    for (int frame = 0; frame < 60 * 90 && !Mission::cMission->doneMission; ++frame) {
        world.Step(kFrame);
        const eng::Camera* cam = eng::Camera::Main(world);
        ASSERT_TRUE(cam);
        const eng::Vec3 eye = cam->transform().position();
        const auto list = world.FindObjectsOfType<CarAI>();
        const std::set<const CarAI*> now(list.begin(), list.end());
        most = std::max(most, now.size());
        // Cars from the frame before may no longer exist, so these pointers are only compared,
        // never followed.
        for (const CarAI* car : before) removed += !now.count(car);
        for (const CarAI* car : now) {
            // A copy taken back and placed again in the same step jumps: that is a new car too.
            const eng::Vec3 at = car->transform().position();
            // Three metres in one frame would be 180 m/s, which no driving explains. The count
            // comes first because lastAt[car] would add a zero position for a car not met before.
            const bool jumped = lastAt.count(car) && glm::distance(lastAt[car], at) > 3;
            lastAt[car] = at;
            if (!before.count(car) || jumped) {
                ++appeared;
                // A placed copy starts afresh, without the time its pointer gathered before it was
                // taken back.
                beyondFor[car] = 0;
                if (Seen(*cam, *car)) {
                    ++seenAppearing;
                    ADD_FAILURE() << car->object()->Path() << " appeared in view at frame " << frame;
                }
            }
            float& t = beyondFor[car];
            const float d = glm::distance(eye, car->transform().position());
            // Coming back within 65 m even for one frame sets the clock to zero, so only an
            // unbroken stay adds up.
            t = d > 65 ? t + kFrame : 0;
            // One removal check a second, on the camera as the frame before left it.
            if (t > 1.25f) {
                ++overstayed;
                ADD_FAILURE() << car->name() << " still " << d << " m away at frame " << frame;
                // At 1/60 s a frame, climbing back from -1000 takes far longer than the whole run.
                // Only a return within 65 m starts the count again.
                t = -1000;  // counted once
            }
        }
        before = now;
    }
    EXPECT_TRUE(Mission::cMission->doneMission) << "the drive ends at the destination";
    // The other routes get no minimum, so for them the test asks just that the drive ends and no
    // car breaks the two rules.
    if (GetParam() == 0) {  // its route runs along avenue A's loop
        EXPECT_GT(appeared, 5) << "traffic round the route";
        EXPECT_GT(removed, 2);
    }
    EXPECT_EQ(seenAppearing, 0);
    EXPECT_EQ(overstayed, 0) << "cars more than 65 m away for over a second";
    std::printf("cars placed %d, taken back %d, at most %zu at once\n", appeared, removed, most);
}

// The end of the range is left out, so this runs levels 0 to 9.
INSTANTIATE_TEST_SUITE_P(Missions, TrafficOnRoute, ::testing::Range(0, 10));

}  // namespace
