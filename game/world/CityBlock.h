#pragma once
// A block of the city built from a compact list when it is created: placed primitive
// shapes (buildings, containers, cranes), convex polygons lying on the ground or raised
// into slabs (roads, pavements, lawns, hill sides), street lamps and trees. A block is
// merged into three static meshes with vertex colours (what casts shadows, the rest, and
// the trees and lamps, which a follow camera sees through), so the renderer draws it in a
// few calls, and what is solid becomes two triangle-mesh colliders (the trunks and posts
// on the see-through layer, which the cameras pass through), so the physics broadphase
// sees few objects per block. Meshes are named by their content: loading the same city
// again reuses them.
//
// Lamp heads glow at night: their lit heads and halos are put under `lights`, the object
// the day/night cycle shows and hides; without it the lamps stay dark.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
template <class Owner>
class FieldTable;
}

// A primitive mesh ("Box", "Wedge", "Cylinder", "Cone" ...) centred at `position` in the
// block's coordinates, turned by `rotation` and scaled to `size` metres. A building's
// `floors` put a band of windows round its sides for each floor.
struct CityPart {
    std::string mesh = "Box";
    eng::Vec3 position{0};
    eng::Quat rotation{1, 0, 0, 0};
    eng::Vec3 size{1};
    eng::Color color;
    bool solid = true;
    int32_t floors = 0;
    static void Describe(eng::FieldTable<CityPart>& t);
};

// A flat convex polygon facing up, its corners in order either way round; with a depth it
// becomes a slab whose sides reach that far down.
struct CitySurface {
    std::vector<eng::Vec3> points;
    eng::Color color;
    float depth = 0;
    bool solid = true;
    static void Describe(eng::FieldTable<CitySurface>& t);
};

// A street lamp standing at `position`, its arm reaching out along the heading `yaw`.
struct CityLamp {
    eng::Vec3 position{0};
    float yaw = 0;
    static void Describe(eng::FieldTable<CityLamp>& t);
};

// A tree (trunk and crown) standing at `position`.
struct CityTree {
    eng::Vec3 position{0};
    float height = 8;
    static void Describe(eng::FieldTable<CityTree>& t);
};

// What a block's lists build (CityBlock.cpp); shared by equal blocks.
struct CityBlockBuild;

class CityBlock : public eng::Component {
public:
    std::vector<CityPart> parts;
    std::vector<CitySurface> surfaces;
    std::vector<CityLamp> lamps;
    std::vector<CityTree> trees;
    eng::Ref<eng::Object> lights;

    // Street lamp measures, in metres.
    static constexpr float kLampHeight = 6.5f;
    static constexpr float kLampReach = 1.6f;
    // Centre of a lamp's head, in the block's coordinates.
    static eng::Vec3 LampHead(const CityLamp& lamp);

    void OnCreate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const CityBlockBuild> Build() const;
    void BuildGlow(const std::string& mesh);

    std::vector<eng::Ref<eng::Component>> built_;
    eng::Ref<eng::Object> glow_;
};
