#pragma once
// Mission candidates on the road network: a start on a street's lane, heading along the
// street the way the route leaves, and a destination on a street 150 to 1200 m away in a
// straight line. The first ten are short (they teach the game), the next ten middling,
// the last ten long; starts and destinations are spread over the city.
#include "engine/math/Math.h"
#include "engine/paths/RoadNetwork.h"

#include <cstdint>
#include <vector>

namespace citygen {

struct Mission {
    eng::Vec3 start{0};
    float heading = 0;  // degrees; 0 is +z, 90 is +x
    eng::Vec3 destination{0};
    float distance = 0;     // straight line, start to destination
    float routeLength = 0;  // along the lanes
};

// Straight-line distance bands of missions 0-9, 10-19 and 20-29.
struct DistanceBand {
    float min, max;
};
constexpr DistanceBand kMissionBands[] = {{150, 400}, {350, 800}, {650, 1200}};
constexpr int kMissionsPerBand = 10;

std::vector<Mission> PickMissions(const eng::RoadNetwork& roads, uint64_t seed);

}  // namespace citygen
