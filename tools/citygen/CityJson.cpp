/*
 * Turns the city model and the mission list into JSON text. Each of the two entry points builds
 * one ordered tree in memory, and Text then lays it out through the recursive Write, so keys come
 * out in the order they were inserted. Geometry inside a block is written relative to the block's
 * origin, while roads, loops and parking slots keep world coordinates. Names and indices tie the
 * parts of the tree together, so renaming or reordering one end means changing the other.
 */
#include "tools/citygen/CityJson.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace citygen {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kGroundColor = "#6F9150";
constexpr const char* kSeaColor = "#2E6A8A";

// To centimetres (or 1 / perUnit); dividing keeps the shortest decimal, `+ 0.0` turns -0 into 0.
double Round(float v, double perUnit = 100) { return std::round(static_cast<double>(v) * perUnit) / perUnit + 0.0; }
Json V(const Vec3& v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }

// Records on one line each, the structure around them indented.
void Write(std::string& out, const Json& j, int indent) {
    const std::string flat = j.dump();
    // Scalars go out flat whatever their length. An object or array does so only when its compact
    // form has at most 150 characters, not counting the indent or the key before it.
    if ((!j.is_object() && !j.is_array()) || flat.size() <= 150) {
        out += flat;
        return;
    }
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    // Counts along with the iterator so that the last element can be told apart: JSON allows no
    // comma after it.
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out.append(static_cast<size_t>(indent) + 2, ' ');
        // Dumping the key as a JSON string adds the quotes and any escapes it needs.
        if (object) out += Json(it.key()).dump() + ": ";
        Write(out, it.value(), indent + 2);
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out.append(static_cast<size_t>(indent), ' ');
    out += object ? "}" : "]";
}

std::string Text(const Json& j) {
    std::string out;
    Write(out, j, 0);
    return out + "\n";
}

// nlohmann reads a braced list as an object when every element is a pair that starts with a
// string, which is why the braces are nested here and below.
Json Component(const char* type, Json fields) { return {{"type", type}, {"fields", std::move(fields)}}; }

Json BlockObject(const Block& b) {
    // This path repeats the root name and the child name set in CityTemplateJson, so they have to
    // change together.
    Json fields = {{"lights", "City/StreetLights"}};
    // The origin is subtracted before rounding but is itself rounded separately, so a world
    // position rebuilt from the two can be off by up to a centimetre on each axis.
    auto local = [&](const Vec3& p) { return V(p - b.origin); };
    if (!b.parts.empty()) {
        Json parts = Json::array();
        for (const Part& p : b.parts) {
            Json r = {{"mesh", p.mesh}, {"position", local(p.position)}};
            // Optional keys are left out for a zero turn, a solid part and a floor count of zero
            // or less, which keeps common parts short enough for one line.
            if (p.euler != Vec3(0)) r["rotation"] = V(p.euler);
            r["size"] = V(p.size);
            r["color"] = p.color;
            if (!p.solid) r["solid"] = false;
            if (p.floors > 0) r["floors"] = p.floors;
            parts.push_back(std::move(r));
        }
        fields["parts"] = std::move(parts);
    }
    if (!b.surfaces.empty()) {
        Json surfaces = Json::array();
        for (const Surface& s : b.surfaces) {
            Json points = Json::array();
            for (const Vec3& p : s.points) points.push_back(local(p));
            Json r = {{"points", std::move(points)}, {"color", s.color}};
            // The test looks at the unrounded depth, so 0.004 still gets a key, with the value
            // 0.0.
            if (s.depth != 0) r["depth"] = Round(s.depth);
            if (!s.solid) r["solid"] = false;
            surfaces.push_back(std::move(r));
        }
        fields["surfaces"] = std::move(surfaces);
    }
    if (!b.lamps.empty()) {
        Json lamps = Json::array();
        for (const Lamp& l : b.lamps) lamps.push_back({{"position", local(l.position)}, {"yaw", Round(l.yaw)}});
        fields["lamps"] = std::move(lamps);
    }
    if (!b.trees.empty()) {
        Json trees = Json::array();
        for (const Tree& t : b.trees) trees.push_back({{"position", local(t.position)}, {"height", Round(t.height)}});
        fields["trees"] = std::move(trees);
    }
    return {
        {"name", b.name}, {"position", V(b.origin)}, {"components", Json::array({Component("CityBlock", std::move(fields))})}};
}

// BoxCollider is the sole component, so the object blocks movement without a mesh to draw.
Json Wall(const char* name, const Vec3& position, const Vec3& size) {
    return {{"name", name},
            {"position", V(position)},
            {"components", Json::array({Component("BoxCollider", {{"size", V(size)}})})}};
}

Json Plane(const char* name, const Vec3& position, const Vec3& scale, const char* color) {
    return {{"name", name},
            {"position", V(position)},
            {"scale", V(scale)},
            {"components",
             Json::array({Component("MeshRenderer",
                                    {{"mesh", "Plane"}, {"color", color}, {"castShadows", false}, {"isStatic", true}})})}};
}

Json LoopObject(const Loop& loop, size_t index) {
    Json waypoints = Json::array();
    const size_t n = loop.points.size();
    for (size_t i = 0; i < n; ++i) {
        // The modulo closes the loop, making the last waypoint face the first. A zero step, as in
        // a loop of one point, gives angles of 0 because atan2(0, 0) is 0.
        const Vec3 d = loop.points[(i + 1) % n] - loop.points[i];
        // Yaw counts from +z towards +x and uphill pitch is negative: a step of (10, 1, 0) gives
        // yaw 90 and pitch -5.71.
        const float yaw = std::atan2(d.x, d.z) * eng::math::kRad2Deg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * eng::math::kRad2Deg;
        waypoints.push_back(
            {{"name", "WP" + std::to_string(i)}, {"position", V(loop.points[i])}, {"rotation", V({pitch, yaw, 0})}});
    }
    return {{"name", "TrafficLoop" + std::to_string(index)},
            {"components", Json::array({{{"type", "WaypointCircuit"}}, {{"type", "TrafficSpawnSeeder"}}})},
            {"children", std::move(waypoints)}};
}

}  // namespace

std::string CityTemplateJson(const City& city) {
    Json nodes = Json::array(), edges = Json::array();
    for (const Vec3& n : city.roads.nodes()) nodes.push_back({{"position", V(n)}});
    // Edges name their ends by index into the nodes array, so the nodes must be written in their
    // stored order with none skipped.
    for (const eng::RoadEdge& e : city.roads.edges()) edges.push_back({{"from", e.from}, {"to", e.to}});
    Json graph = Component(
        "RoadGraph",
        {{"laneWidth", kLaneWidth}, {"roadWidth", kRoadWidth}, {"nodes", std::move(nodes)}, {"edges", std::move(edges)}});

    Json children = Json::array();
    // Land and sea on to the horizon, drawn only: the city's ground tiles lie on top.
    const float far = 10000, seaDepth = 1000;
    // Centre and length are chosen so that the plane starts at the quay: centre z 4520 and length
    // 10960 cover -960 to 10000. The sea below mirrors this with centre -5480 and length 9040,
    // from -10000 to -960.
    children.push_back(Plane("Land", {0, -0.05f, (kCoast + far) / 2}, {2 * far, 1, far - kCoast}, kGroundColor));
    children.push_back(Plane("Sea", {0, -1.2f, (kCoast - far) / 2}, {2 * far, 1, far + kCoast}, kSeaColor));
    // One unit thick and centred at -6.5, so its top is at y = -6, under the drawn sea at -1.2.
    children.push_back(Wall("Seabed", {0, -6.5f, kCoast - seaDepth / 2}, {2 * kMapEdge, 1, seaDepth}));
    // The south limit is z = -1460, half way across the seabed, so there is still floor beneath
    // everything inside the walls. The span is then 2760.
    const float south = kCoast - seaDepth / 2, span = kMapEdge - south;
    // Walls are 2 thick and centred 1 beyond the limit, which puts their inner faces exactly on
    // it; they reach from y = 0 to 20.
    children.push_back({{"name", "Bounds"},
                        {"children", Json::array({Wall("North", {0, 10, kMapEdge + 1}, {2 * kMapEdge, 20, 2}),
                                                  Wall("South", {0, 10, south - 1}, {2 * kMapEdge, 20, 2}),
                                                  Wall("East", {kMapEdge + 1, 10, (kMapEdge + south) / 2}, {2, 20, span}),
                                                  Wall("West", {-kMapEdge - 1, 10, (kMapEdge + south) / 2}, {2, 20, span})})}});
    children.push_back({{"name", "StreetLights"}, {"active", false}});
    Json blocks = Json::array();
    for (const Block& b : city.blocks) blocks.push_back(BlockObject(b));
    children.push_back({{"name", "Blocks"}, {"children", std::move(blocks)}});
    for (size_t i = 0; i < city.loops.size(); ++i) children.push_back(LoopObject(city.loops[i], i));
    // The outer object carries the pose and its child the TrafficSlot component, so the child
    // needs no position of its own.
    for (size_t i = 0; i < city.slots.size(); ++i)
        children.push_back({{"name", "ParkingSlot" + std::to_string(i)},
                            {"position", V(city.slots[i].position)},
                            {"rotation", V({0, city.slots[i].yaw, 0})},
                            {"children", Json::array({{{"name", "Slot"}, {"components", Json::array({{{"type", "TrafficSlot"}}})}}})}});

    Json root = {{"name", "City"}, {"components", Json::array({std::move(graph)})}, {"children", std::move(children)}};
    return Text({{"object", std::move(root)}});
}

std::string MissionsJson(const std::vector<Mission>& missions) {
    Json list = Json::array();
    // The two lengths are rounded to a tenth, unlike the positions: 1234.56 becomes 1234.6.
    for (const Mission& m : missions)
        list.push_back({{"start", V(m.start)},
                        {"heading", Round(m.heading)},
                        {"destination", V(m.destination)},
                        {"distance", Round(m.distance, 10)},
                        {"routeLength", Round(m.routeLength, 10)}});
    return Text({{"missions", std::move(list)}});
}

}  // namespace citygen
