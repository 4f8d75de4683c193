/*
 * Picks missions by drawing random candidates and keeping those that pass every test. The cheap
 * distance and spacing tests run before the route searches. All draws come from one generator, so
 * adding, removing or reordering a draw changes the missions that follow.
 */
#include "tools/citygen/Missions.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace citygen {

namespace {

constexpr float kStartSpacing = 180;       // between any two starts
constexpr float kDestinationSpacing = 80;  // between any two destinations
constexpr float kMostDetour = 2.3f;        // route length over straight distance

bool FarFromAll(const std::vector<eng::Vec3>& others, const eng::Vec3& p, float distance) {
    return std::all_of(others.begin(), others.end(), [&](const eng::Vec3& o) { return glm::distance(o, p) >= distance; });
}

}  // namespace

std::vector<Mission> PickMissions(const eng::RoadNetwork& roads, uint64_t seed) {
    eng::Random rng(seed);
    // Starts on level streets long enough to start away from a junction.
    std::vector<int> startEdges;
    for (int e = 0; e < roads.edgeCount(); ++e) {
        const eng::Vec3 a = roads.node(roads.edge(e).from), b = roads.node(roads.edge(e).to);
        if (a.y == 0 && b.y == 0 && roads.edgeLength(e) >= 100) startEdges.push_back(e);
    }
    std::vector<Mission> missions;
    std::vector<eng::Vec3> starts, destinations;
    for (const DistanceBand& band : kMissionBands)
        for (int k = 0; k < kMissionsPerBand; ++k) {
            bool placed = false;
            for (int attempt = 0; attempt < 20000 && !placed; ++attempt) {
                const int e = startEdges[static_cast<size_t>(rng.Range(0, static_cast<int>(startEdges.size())))];
                // On a street of at least 100, staying within 30 to 70 percent keeps the start 30
                // or more from both ends.
                const float along = roads.edgeLength(e) * rng.Range(0.3f, 0.7f);
                const eng::Vec3 centre = roads.PointOnEdge(e, along);
                const int de = rng.Range(0, roads.edgeCount());
                const eng::Vec3 destination = roads.PointOnEdge(de, roads.edgeLength(de) * rng.Range(0.2f, 0.8f));
                const float distance = glm::distance(centre, destination);
                // The 5 in hand allows for the start moving from the centre line to its lane after
                // this test.
                if (distance < band.min + 5 || distance > band.max - 5) continue;
                if (!FarFromAll(starts, centre, kStartSpacing) || !FarFromAll(destinations, destination, kDestinationSpacing))
                    continue;
                // Start on the lane the route leaves by, facing along it.
                const eng::RoadRoute probe = roads.FindRoute(centre, destination);
                if (!probe.found) continue;
                const eng::RoadEdge& edge = roads.edge(e);
                // A route without nodes passes no junction, so the direction comes from comparing
                // positions along the edge.
                const bool towardsTo =
                    probe.nodes.empty() ? roads.NearestPoint(destination).along > along : probe.nodes.front() == edge.to;
                const eng::Vec3 start = roads.LanePoint(e, along, towardsTo);
                // Routed again because the stored length must belong to the lane position, not the
                // centre line.
                const eng::RoadRoute route = roads.FindRoute(start, destination);
                // At a distance of 500, a route may be at most 1150 long.
                if (!route.found || route.length > kMostDetour * distance) continue;
                const eng::Vec3 dir = roads.node(towardsTo ? edge.to : edge.from) - roads.node(towardsTo ? edge.from : edge.to);
                missions.push_back({start, std::atan2(dir.x, dir.z) * eng::math::kRad2Deg, destination,
                                    glm::distance(start, destination), route.length});
                // The centre-line point is stored, as that is what the spacing test compares.
                starts.push_back(centre);
                destinations.push_back(destination);
                placed = true;
            }
            // Earlier picks are never moved to make room, so running out of attempts ends the
            // whole run instead of returning a short list.
            if (!placed) throw std::runtime_error("no room for mission " + std::to_string(missions.size()));
        }
    return missions;
}

}  // namespace citygen
