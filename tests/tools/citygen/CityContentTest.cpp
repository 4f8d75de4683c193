// The committed city is what the generator makes, and it holds together: the roads are
// one network, every mission can be driven, the traffic loops keep to their lanes, and
// nothing solid stands in the way on a road.
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/paths/PathTypes.h"
#include "engine/paths/RoadGraph.h"
#include "engine/paths/WaypointCircuit.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "game/world/CityTypes.h"
#include "game/world/WorldTypes.h"
#include "tools/citygen/CityContent.h"
#include "tools/citygen/Missions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace eng;

namespace {

// A file that cannot be opened gives an empty string and no error, so callers have to check for
// emptiness themselves.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Degrees clockwise from +z, height ignored: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float PlanHeading(const Vec3& d) { return std::atan2(d.x, d.z) * math::kRad2Deg; }
Vec3 RightOfHeading(float heading) { return math::Euler(0, heading, 0) * math::kRight; }

// Offset of `p` to the right of the nearest centre line that runs along `direction`
// (crossing streets do not count), in plan.
float RightOffset(const RoadNetwork& n, const Vec3& p, const Vec3& direction) {
    const Vec3 d = glm::normalize(Vec3(direction.x, 0, direction.z));
    float best = INFINITY, offset = 0;
    for (int e = 0; e < n.edgeCount(); ++e) {
        const Vec3 a = n.node(n.edge(e).from), b = n.node(n.edge(e).to);
        const Vec3 ab(b.x - a.x, 0, b.z - a.z), ap(p.x - a.x, 0, p.z - a.z);
        // The cross product of two unit vectors has the sine of their angle as its length, so
        // streets more than about 3 degrees off are skipped. An edge stored in the opposite
        // direction still counts.
        if (glm::length(glm::cross(glm::normalize(ab), d)) > 0.05f) continue;
        // The nearest point on the edge, relative to its start. The clamp keeps it between the two
        // nodes.
        const Vec3 q = ab * math::Clamp01(glm::dot(ap, ab) / glm::dot(ab, ab));
        if (glm::distance(ap, q) < best) {
            best = glm::distance(ap, q);
            // For d = (0, 0, 1) the right-hand vector is (1, 0, 0), so a point 3 m to the east
            // gives +3 and one to the west -3. The result stays 0 if no edge runs along the
            // direction.
            offset = glm::dot(ap - q, Vec3(d.z, 0, -d.x));
        }
    }
    return offset;
}

TEST(CityContent, TheCommittedFilesAreWhatTheGeneratorMakes) {
#if defined(__clang__)
    // The committed city is what the gcc build makes; clang rounds some of the generator's
    // floats differently, so only the gcc build can tell whether the files are current.
    GTEST_SKIP() << "checked by the gcc build";
#endif
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("citygen_" + std::to_string(getpid()));
    citygen::WriteContent(citygen::GenerateCityContent(), dir);
    for (const char* path : {citygen::kCityTemplatePath, citygen::kMissionsPath}) {
        const std::string made = Slurp(dir / path), committed = Slurp(ContentRoot() / path);
        EXPECT_FALSE(made.empty());
        // Compared as a bool, so a mismatch prints this short message and not the full text of
        // both files.
        EXPECT_TRUE(made == committed) << "content/" << path << " is out of date: run build/tools/citygen/citygen content";
    }
    std::filesystem::remove_all(dir);
}

class City : public ::testing::Test {
protected:
    // The city is loaded once and shared by the tests below, which only read it. Component types
    // are registered before the content that names them is installed and instantiated.
    static void SetUpTestSuite() {
        RegisterPathTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterGameCityTypes();
        RegisterGameWorldTypes();  // the loops' spawn seeders and the parking slots
        world_ = new World();
        physics_ = new PhysicsWorld(*world_);
        ContentLoader(ContentRoot()).Install(*world_);
        Object* prototype = world_->LoadResource("world/City");
        ASSERT_TRUE(prototype);
        city_ = world_->Instantiate(prototype);
        graph_ = city_->GetComponent<RoadGraph>();
        missions_ = nlohmann::json::parse(Slurp(ContentRoot() / citygen::kMissionsPath)).at("missions");
    }
    static void TearDownTestSuite() {
        // The physics world was built on the world, so it goes first.
        delete physics_;
        delete world_;
    }
    static Vec3 At(const nlohmann::json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }
    // Where a ray from above first meets something solid.
    static float SurfaceBelow(const Vec3& p) {
        RaycastHit hit;
        // The ray starts 60 m above the point and is 100 m long, so it reaches 40 m below it. A
        // miss returns -1000, which fails the height comparisons in the tests.
        return physics_->Raycast(p + Vec3(0, 60, 0), {0, -1, 0}, 100, hit) ? hit.point.y : -1000.0f;
    }

    static inline World* world_ = nullptr;
    static inline PhysicsWorld* physics_ = nullptr;
    static inline Object* city_ = nullptr;
    static inline RoadGraph* graph_ = nullptr;
    static inline nlohmann::json missions_;
};

TEST_F(City, TheRoadsAreOneNetwork) {
    ASSERT_TRUE(graph_);
    const RoadNetwork& n = graph_->network();
    // The two lower bounds matter because a network of just a few roads could be connected as
    // well.
    EXPECT_GT(n.nodeCount(), 150);
    EXPECT_GT(n.edgeCount(), 300);
    EXPECT_TRUE(n.Connected());
}

TEST_F(City, NothingSolidStandsOnTheLanes) {
    // Along every lane, every 10 m: the first solid thing from above is the road itself.
    const RoadNetwork& n = graph_->network();
    int probes = 0;
    for (int e = 0; e < n.edgeCount(); ++e)
        for (float along = 5; along < n.edgeLength(e) - 5; along += 10)
            for (bool towardsTo : {true, false}) {
                // Both lanes are probed, one for each direction of travel. The first and last 5 m
                // of an edge are left out.
                const Vec3 p = n.LanePoint(e, along, towardsTo);
                ++probes;
                ASSERT_NEAR(SurfaceBelow(p), p.y, 0.3f) << "edge " << e << " at " << along << " m: " << p.x << ", " << p.z;
            }
    // Guards against a network so small that the loop above passes with hardly any checks.
    EXPECT_GT(probes, 5000);
}

TEST_F(City, EveryMissionCanBeDrivenAndTheFirstOnesAreShort) {
    ASSERT_EQ(missions_.size(), 30u);
    float bandMean[3] = {0, 0, 0};
    for (size_t i = 0; i < missions_.size(); ++i) {
        SCOPED_TRACE("mission " + std::to_string(i));
        const auto& m = missions_[i];
        const Vec3 start = At(m.at("start")), destination = At(m.at("destination"));
        const float distance = m.at("distance").get<float>();
        // Missions are grouped by their order in the file: the index divided by the band size
        // picks the band. The three entries of bandMean need at least 10 missions per band, since
        // the last index is 29.
        const citygen::DistanceBand band = citygen::kMissionBands[i / citygen::kMissionsPerBand];
        // The stored distance is the straight line between the two points; the length along the
        // streets is compared separately below.
        EXPECT_NEAR(distance, glm::distance(start, destination), 0.1f);
        EXPECT_GE(distance, band.min);
        EXPECT_LE(distance, band.max);
        bandMean[i / citygen::kMissionsPerBand] += distance / citygen::kMissionsPerBand;

        const RoadRoute route = graph_->FindRoute(start, destination);
        ASSERT_TRUE(route.found);
        EXPECT_NEAR(route.length, m.at("routeLength").get<float>(), 0.2f);
        // On the right-hand lane, heading along the street the way the route leaves.
        const float heading = m.at("heading").get<float>();
        const RoadLocation l = graph_->NearestPoint(start);
        // Half a lane width from the centre line is the middle of the lane. This alone would also
        // accept the wrong side of the street, so the next check looks at the side.
        EXPECT_NEAR(l.distance, graph_->laneWidth() / 2, 0.02f);
        EXPECT_GT(glm::dot(start - l.point, RightOfHeading(heading)), 0);
        // Takes the third point of the route, or the last one when the route is shorter, so the
        // index stays in range.
        const Vec3 firstLeg = route.points[std::min<size_t>(2, route.points.size() - 1)] - route.points[0];
        // DeltaAngle is used because a plain difference would make 359.5 and 0.5 degrees look far
        // apart.
        EXPECT_LT(std::abs(math::DeltaAngle(heading, PlanHeading(firstLeg))), 1.0f);
        EXPECT_NEAR(SurfaceBelow(start), start.y, 0.3f);
        EXPECT_NEAR(SurfaceBelow(destination), destination.y, 0.3f);
    }
    // Each mission added its distance divided by the band size, so these sums are averages. They
    // must rise from band to band.
    EXPECT_LT(bandMean[0], bandMean[1]);
    EXPECT_LT(bandMean[1], bandMean[2]);
}

TEST_F(City, TrafficLoopsAreClosedAndKeepToTheirLanes) {
    const float lane = graph_->laneWidth() / 2, kerb = graph_->roadWidth() / 2;
    for (int k = 0; k < 8; ++k) {
        Object* loop = city_->FindChild("TrafficLoop" + std::to_string(k));
        ASSERT_TRUE(loop) << k;
        const WaypointCircuit* circuit = loop->GetComponent<WaypointCircuit>();
        ASSERT_TRUE(circuit);
        const int n = circuit->count();
        EXPECT_GE(n, 20);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("TrafficLoop" + std::to_string(k) + " waypoint " + std::to_string(i));
            // The indexes run past both ends, to n for the last waypoint and to -1 for the first,
            // so the circuit has to wrap them.
            const Vec3 p = circuit->Waypoint(i), next = circuit->Waypoint(i + 1), before = circuit->Waypoint(i - 1);
            // The last waypoint leads back to the first like any other.
            const float gap = glm::distance(p, next);
            EXPECT_GE(gap, 10 - 0.01f);
            EXPECT_LE(gap, 20 + 0.01f);
            // Each waypoint faces the next one; a dot product of 0.999 allows about 2.5 degrees.
            EXPECT_GT(glm::dot(circuit->WaypointTransform(i)->forward(), glm::normalize(next - p)), 0.999f);
            const RoadLocation l = graph_->NearestPoint(p);
            EXPECT_LE(glm::length(Vec3(p.x - l.point.x, 0, p.z - l.point.z)), kerb - 0.5f);
            // The change of heading at this waypoint. The lane offset is checked only where it is
            // under 3 degrees, because inside a turn the path is leaving one street for another
            // and has no single centre line to measure from.
            const float turn = math::DeltaAngle(PlanHeading(p - before), PlanHeading(next - p));
            if (std::abs(turn) < 3) {
                EXPECT_NEAR(RightOffset(graph_->network(), p, next - p), lane, 0.05f);
            }
            EXPECT_NEAR(SurfaceBelow(p), p.y, 0.3f);
        }
    }
}

TEST_F(City, ParkingSlotsStandOffTheRoads) {
    for (int k = 0; k < 6; ++k) {
        Object* slot = city_->FindChild("ParkingSlot" + std::to_string(k));
        ASSERT_TRUE(slot) << k;
        const Vec3 p = slot->transform().position();
        // Beyond the road edge and the 3 m of pavement next to it.
        EXPECT_GT(graph_->NearestPoint(p).distance, graph_->roadWidth() / 2 + 3) << k;
        EXPECT_NEAR(SurfaceBelow(p), p.y, 0.05f) << k;
    }
    // The slots are numbered from 0 without a gap, so a missing seventh name shows there are six.
    EXPECT_FALSE(city_->FindChild("ParkingSlot6"));
}

}  // namespace
