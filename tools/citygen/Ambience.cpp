#include "tools/citygen/Ambience.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace citygen {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kLampsPerWalker = 16;        // one pavement walker by every few lamps
constexpr float kWalkerFromLamp = 1.7f;    // towards the buildings, clear of the avenue trees
constexpr size_t kBeacons = 24;            // the tallest roofs get a blinking light
constexpr float kBeaconAbove = 60;         // m: only roofs above this
constexpr int kRoofUnitsPerFan = 8;

double Round(float v) { return std::round(static_cast<double>(v) * 100) / 100 + 0.0; }
Json V(const Vec3& v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }
Json Spot(const Vec3& p, float heading) { return {{"position", V(p)}, {"heading", Round(heading)}}; }

float Wrap(float deg) { return std::fmod(deg + 720.0f, 360.0f); }

bool InPark(const Vec3& p) { return p.x > 300 && p.x < 600 && p.z > 0 && p.z < 300; }
bool OnHill(const Vec3& p) { return p.x > -700 && p.x < -350 && p.z > 350 && p.z < 700; }

}  // namespace

std::string AmbienceJson(const City& city) {
    Json walkers = Json::array(), park = Json::array(), beacons = Json::array(), fans = Json::array();
    int lampCount = 0, unitCount = 0;
    std::vector<std::pair<float, Vec3>> roofs;
    for (const Block& b : city.blocks) {
        for (const Lamp& l : b.lamps) {
            if (InPark(l.position) || OnHill(l.position) || lampCount++ % kLampsPerWalker != 0) continue;
            // The lamp's arm reaches over the street (yaw); walk along the pavement behind it.
            const float r = l.yaw * 3.14159265f / 180;
            const Vec3 inward(-std::sin(r), 0, -std::cos(r));
            walkers.push_back(Spot(l.position + inward * kWalkerFromLamp, Wrap(l.yaw + 90)));
        }
        for (const Part& p : b.parts) {
            const float top = p.position.y + p.size.y / 2;
            if (p.mesh == "Box" && p.color == "#777B80" && unitCount++ % kRoofUnitsPerFan == 0)
                fans.push_back({{"position", V({p.position.x, top, p.position.z})},
                                {"size", Round(std::min(p.size.x, p.size.z) * 0.5f)}});
            if (p.mesh == "Box" && top > kBeaconAbove && p.size.x > 10 && p.size.z > 10)
                roofs.push_back({top, {p.position.x, top, p.position.z}});
        }
    }
    std::sort(roofs.begin(), roofs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < roofs.size() && i < kBeacons; ++i) beacons.push_back(V(roofs[i].second));
    beacons.push_back(V({-525, 24 + 128, 525}));  // the television tower's mast

    // The park: walkers up and down both paths, people by the fountain facing it.
    for (float t = 40; t < 290; t += 60) {
        park.push_back(Spot({448.6f, 0.24f, t}, 0));
        park.push_back(Spot({300 + t, 0.24f, 151.4f}, 90));
    }
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * static_cast<float>(k) + 20;
        const float r = a * 3.14159265f / 180;
        park.push_back(Spot({450 + 17.5f * std::sin(r), 0.24f, 150 + 17.5f * std::cos(r)}, Wrap(a + 180)));
    }

    Json turbines = Json::array();
    for (int k = 0; k < 5; ++k) turbines.push_back(Spot({1120.0f + 25 * static_cast<float>(k % 2), 0, -520.0f + 190 * static_cast<float>(k)}, 270));
    // Turning signs on the downtown tower's plaza.
    Json signs = Json::array();
    for (const Vec3& c : {Vec3(-195, 0.2f, -45), Vec3(-105, 0.2f, -45), Vec3(-105, 0.2f, 45), Vec3(-195, 0.2f, 45)})
        signs.push_back(V(c));

    Json all = {{"walkers", walkers}, {"park", park},     {"beacons", beacons},
                {"fans", fans},       {"turbines", turbines}, {"signs", signs}};
    return all.dump(1) + "\n";
}

}  // namespace citygen
