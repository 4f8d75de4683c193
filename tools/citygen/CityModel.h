#pragma once
// The generated city before it is written out: geometry in world coordinates, grouped
// into the blocks that become CityBlock objects.
#include "engine/math/Math.h"
#include "tools/citygen/CityPlan.h"

#include <string>
#include <vector>

namespace citygen {

using eng::Vec3;

struct Part {
    std::string mesh;
    Vec3 position{0};
    Vec3 euler{0};  // pitch, yaw, roll in degrees
    Vec3 size{1};
    std::string color;
    bool solid = true;
    int floors = 0;  // bands of windows
};

struct Surface {
    std::vector<Vec3> points;
    std::string color;
    float depth = 0;
    bool solid = true;
};

struct Lamp {
    Vec3 position{0};
    float yaw = 0;
};

struct Tree {
    Vec3 position{0};
    float height = 8;
};

struct Block {
    std::string name;
    Vec3 origin{0};  // its object's position; the content is written relative to it
    std::vector<Part> parts;
    std::vector<Surface> surfaces;
    std::vector<Lamp> lamps;
    std::vector<Tree> trees;
};

// A traffic loop: waypoints along a lane, each facing the next.
struct Loop {
    std::vector<Vec3> points;
};

struct Slot {
    Vec3 position{0};
    float yaw = 0;
};

struct City {
    RoadPlan roads;
    std::vector<Block> blocks;
    std::vector<Loop> loops;
    std::vector<Slot> slots;
};

}  // namespace citygen
