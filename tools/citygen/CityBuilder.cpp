/*
 * Turns a seed into the whole city as plain data: ground, roads, buildings, park, hill, harbour,
 * woods, parking slots and traffic loops. BuildCity makes one CityBuilder, and its Build runs the
 * region steps in a fixed order. They hand parts, surfaces, lamps and trees to small Add methods,
 * which file each by position into the grid cell that holds it; the hill's slopes go into a block
 * of their own. The steps share one random stream, so an added, removed or moved draw changes what
 * is built after it. Buildings on a lot avoid each other through a list of taken rectangles.
 */
#include "tools/citygen/CityBuilder.h"

#include "engine/core/Random.h"
#include "engine/paths/Polyline.h"
#include "engine/paths/RoadNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

namespace citygen {

namespace {

using eng::math::kDeg2Rad;
using eng::math::kRad2Deg;

// Heights of what lies on the ground, kept apart so distant surfaces do not flicker.
constexpr float kRoadY = 0.05f, kLineY = 0.10f, kSlabTop = 0.15f, kLotTop = 0.20f, kDetailTop = 0.24f;
// StreetSide sets lamps 0.7 m and trees 1.8 m in from the edge, so both stand on this strip.
constexpr float kPavement = 3;  // pavement width on the edge of each block
constexpr float kLampSpacing = 40;
constexpr float kAvenueTreeSpacing = 14;
constexpr float kTowerStorey = 4.2f;  // glass towers get a band every storey and a bit

namespace colour {
constexpr const char* Ground = "#6F9150";
constexpr const char* Road = "#3B3E43";
constexpr const char* Line = "#D9D5C9";
constexpr const char* Pavement = "#8F8B83";
constexpr const char* Plaza = "#9D978B";
constexpr const char* Lawn = "#74A052";
constexpr const char* HillGrass = "#7B9A56";
constexpr const char* Gravel = "#CDBF9E";
constexpr const char* Water = "#2E6A8A";
constexpr const char* Concrete = "#8E8F8D";
constexpr const char* Asphalt = "#55585C";
constexpr const char* Barrier = "#9A9B97";
// AmbienceJson recognises roof units by this exact colour text when it places fans, so the two
// must change together.
constexpr const char* RoofUnit = "#777B80";
constexpr const char* Stone = "#B5B0A5";
const std::vector<const char*> Glass{"#7D93A8", "#5F7489", "#A8B5C0", "#8A9BA6", "#C4C0B6", "#6E7F8C"};
const std::vector<const char*> Walls{"#D8C7A7", "#C99272", "#E3DDCF", "#A9B7A4", "#D4B06F"};
const std::vector<const char*> HouseWalls{"#E6DCC6", "#D9B99A", "#C7D1C0", "#E0C98F"};
const std::vector<const char*> Roofs{"#8C3A2E", "#4E5159"};
const std::vector<const char*> Industrial{"#8C9092", "#6D7B84", "#A3805F", "#B7B3A6", "#5F6E64"};
const std::vector<const char*> Containers{"#B5412F", "#2F5F9F", "#D9A31C", "#3E8E5B", "#D56B20", "#8B9097", "#7A3E8F"};
}  // namespace colour

// In a plan point, y holds the world's z. At and Plan convert between the two.
Vec3 At(P2 p, float y) { return {p.x, y, p.y}; }
P2 Plan(const Vec3& v) { return {v.x, v.z}; }
// Degrees clockwise from +z: (0, 1) gives 0 and (1, 0) gives 90.
float Heading(P2 d) { return std::atan2(d.x, d.y) * kRad2Deg; }
P2 RightOf(P2 d) { return {d.y, -d.x}; }

// Corners run anticlockwise with x to the right and z up, which gives a positive SignedArea as
// long as x0 < x1 and z0 < z1. Ground relies on the sign turning negative when the z values are
// swapped.
Polygon Box2(float x0, float z0, float x1, float z1) { return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}; }

// A regular polygon whose first corner lies towards +z, turned by `turn` degrees. Its corners run
// clockwise, the other way round from Box2.
Polygon Ring(P2 centre, float radius, int sides, float turn = 0) {
    Polygon p;
    for (int i = 0; i < sides; ++i) {
        const float a = (turn + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * kDeg2Rad;
        p.push_back(centre + P2(std::sin(a), std::cos(a)) * radius);
    }
    return p;
}

// Inside the ring road's octagon, `margin` from its centre lines.
bool InsideRing(P2 p, float margin) {
    // On a cut corner |x| + |y| is constant, and its end (kRing - kChamfer, kRing) gives this sum.
    // Moving that slanted line inwards by `margin` lowers the sum by margin times the square root
    // of two. A negative margin widens the octagon instead, which Outskirts uses.
    const float c = 2 * kRing - kChamfer;
    return std::abs(p.x) <= kRing - margin && std::abs(p.y) <= kRing - margin &&
           std::abs(p.x) + std::abs(p.y) <= c - margin * std::sqrt(2.0f);
}

// How a district lines its streets: building frontage and depth, how far back from the
// pavement they stand, and the gaps between them (metres).
struct Style {
    float frontMin, frontMax, depthMin, depthMax, setbackMax, gapMin, gapMax;
};
constexpr Style kDowntown{
    .frontMin = 18, .frontMax = 40, .depthMin = 18, .depthMax = 34, .setbackMax = 2, .gapMin = 1, .gapMax = 4};
constexpr Style kMidtown{
    .frontMin = 14, .frontMax = 30, .depthMin = 12, .depthMax = 22, .setbackMax = 3, .gapMin = 1, .gapMax = 5};
constexpr Style kHouses{
    .frontMin = 9, .frontMax = 14, .depthMin = 9, .depthMax = 13, .setbackMax = 6, .gapMin = 3, .gapMax = 7};
constexpr Style kHarbour{
    .frontMin = 30, .frontMax = 60, .depthMin = 20, .depthMax = 34, .setbackMax = 6, .gapMin = 6, .gapMax = 12};

class CityBuilder {
public:
    explicit CityBuilder(uint64_t seed) : rng_(seed), roads_(MakeRoads(hill_)) {
        std::vector<eng::Vec3> positions = roads_.nodes();
        network_ = eng::RoadNetwork(positions, roads_.edges(), kLaneWidth, kRoadWidth);
        hillBlock_.name = "Hill";
        hillBlock_.origin = At(hill_.centre(), 0);
    }

    // The order of the steps fixes which random numbers each one gets. Grid also fills slots_, so
    // they are copied out after it. Blocks and cells are moved into the result, so a builder can
    // be used for one city only.
    City Build() {
        Ground();
        RoadSurfaces();
        Grid();
        ParkRegion();
        HillRegion();
        Harbour();
        Coast();
        Outskirts();
        City city;
        city.roads = roads_;
        city.blocks.push_back(std::move(hillBlock_));
        // The map is sorted by cell index, so blocks come out in the same order whatever order the
        // cells were first touched in.
        for (auto& [key, block] : cells_) city.blocks.push_back(std::move(block));
        Loops(city);
        city.slots = slots_;
        return city;
    }

private:
    // ------------------------------------------------------------------ placing things

    float Rand(float lo, float hi) { return rng_.Range(lo, hi); }
    // The upper end is left out: RandInt(1, 4) gives 1, 2 or 3. Pick depends on this to stay
    // inside its list, and the list must not be empty.
    int RandInt(int lo, int hiExclusive) { return rng_.Range(lo, hiExclusive); }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(RandInt(0, static_cast<int>(v.size())))];
    }

    // The block (street-grid cell) that holds a point.
    Block& Cell(P2 p) {
        // Cells are counted from the map's south-west corner, so a point at x = -kMapEdge has i =
        // 0. Floor, unlike a plain cast, rounds down for negative values too.
        const int i = static_cast<int>(std::floor((p.x + kMapEdge) / kStep));
        const int j = static_cast<int>(std::floor((p.y + kMapEdge) / kStep));
        Block& b = cells_[{i, j}];
        // An empty name means operator[] has just created the block. Its name comes from the cell
        // index and its origin is the centre of the cell at ground height.
        if (b.name.empty()) {
            char name[32];
            std::snprintf(name, sizeof(name), "Block_%02d_%02d", i, j);
            b.name = name;
            b.origin = {-kMapEdge + (static_cast<float>(i) + 0.5f) * kStep, 0,
                        -kMapEdge + (static_cast<float>(j) + 0.5f) * kStep};
        }
        return b;
    }
    // A part belongs to the cell that holds its centre, even if it reaches into the next one.
    void Add(Part p) { Cell(Plan(p.position)).parts.push_back(std::move(p)); }
    // A surface goes to the cell under the average of its corners, so it needs at least one point
    // to avoid a division by zero.
    void Add(Surface s) {
        P2 c(0);
        for (const Vec3& v : s.points) c += Plan(v);
        Cell(c / static_cast<float>(s.points.size())).surfaces.push_back(std::move(s));
    }
    void AddLamp(P2 p, float y, float yaw) { Cell(p).lamps.push_back({At(p, y), yaw}); }
    void AddTree(P2 p, float y, float height) { Cell(p).trees.push_back({At(p, y), height}); }
    // `top` is the height of the upper face and `depth` how far the slab reaches down from it; 0
    // makes a bare sheet.
    void Flat(const Polygon& poly, float top, const char* color, float depth, bool solid = true) {
        Surface s;
        for (P2 q : poly) s.points.push_back(At(q, top));
        s.color = color;
        s.depth = depth;
        s.solid = solid;
        Add(std::move(s));
    }
    void Box(P2 centre, float bottom, float height, P2 facing, float width, float depth, const char* color, bool solid = true,
             int floors = 0) {
        // A part is placed by its centre, so half the height is added: a box from 10 m that is 4 m
        // high sits at 12. Width runs across the facing direction and depth along it.
        Add({"Box", At(centre, bottom + height / 2), {0, Heading(facing), 0}, {width, height, depth}, color, solid, floors});
    }

    // ------------------------------------------------------------------ ground

    // The land as one flat tile per block, so each block's collider carries its ground:
    // triangles give exact ray hits where one huge box would not.
    void Ground() {
        // Stopping 1 m before the edge keeps rounding in x and z from adding an extra row of
        // tiles.
        for (float x = -kMapEdge; x < kMapEdge - 1; x += kStep)
            for (float z = -kMapEdge; z < kMapEdge - 1; z += kStep) {
                const Polygon tile = Box2(x, std::max(z, kCoast), std::min(x + kStep, kMapEdge), std::min(z + kStep, kMapEdge));
                // Tiles are cut off at the coast. One that lies wholly in the sea gets a lower z
                // above its upper z, so its area is negative and it is skipped.
                if (SignedArea(tile) > 1) Flat(tile, 0, colour::Ground, 0);
            }
    }

    // ------------------------------------------------------------------ roads

    int Degree(int node) const { return static_cast<int>(network_.edgesAt(node).size()); }
    // Unit vector in plan pointing away from fromNode, whichever end of the edge is stored as
    // `from`.
    P2 Direction(int edge, int fromNode) const {
        const eng::RoadEdge& e = network_.edge(edge);
        const int other = e.from == fromNode ? e.to : e.from;
        return glm::normalize(Plan(network_.node(other)) - Plan(network_.node(fromNode)));
    }
    // How far from a junction its crossing roads reach along `edge`.
    float JunctionReach(int node, int edge) const {
        // Dead ends and bends have fewer than three roads. They get a reach of 0, so the centre
        // line runs through and no stop line is painted.
        if (Degree(node) < 3) return 0;
        float reach = kRoadHalf;
        const P2 d = Direction(edge, node);
        for (int f : network_.edgesAt(node)) {
            if (f == edge) continue;
            // The sine of the angle between the roads. A crossing at 90 degrees blocks kRoadHalf
            // along this edge, one at 45 degrees about 1.41 times as much. The 20 m cap limits
            // sharp angles, and roads within about 6 degrees of straight on are ignored because
            // they do not cross.
            const float s = std::abs(Cross(d, Direction(f, node)));
            if (s > 0.1f) reach = std::max(reach, std::min(20.0f, kRoadHalf / s));
        }
        return reach + 1.5f;
    }

    void RoadSurfaces() {
        for (int e = 0; e < network_.edgeCount(); ++e) {
            const int na = network_.edge(e).from, nb = network_.edge(e).to;
            const Vec3 a = network_.node(na), b = network_.node(nb);
            const P2 d = glm::normalize(Plan(b) - Plan(a)), r = RightOf(d);
            const float len = glm::length(Plan(b) - Plan(a));
            // `along` is measured from node a and `side` to the right of the direction a to b, so
            // left values are negative. The height is interpolated between the two nodes, which
            // makes paint and road follow a slope.
            auto quad = [&](float from, float to, float left, float right, float lift, const char* color) {
                auto point = [&](float along, float side) {
                    const P2 p = Plan(a) + d * along + r * side;
                    return At(p, a.y + (b.y - a.y) * (along / len) + lift);
                };
                // Depth 0 and not solid: a ray passes through the road and its paint and meets the
                // ground or the hillside beneath.
                Add(Surface{{point(from, left), point(to, left), point(to, right), point(from, right)}, color, 0, false});
            };
            quad(0, len, -kRoadHalf, kRoadHalf, kRoadY, colour::Road);
            const float ta = JunctionReach(na, e), tb = JunctionReach(nb, e);
            // The asphalt above covers the full edge and overlaps at junctions, but the centre
            // line stops before them. It is left out if 2 m or less would remain.
            if (len - ta - tb > 2) quad(ta, len - tb, -0.08f, 0.08f, kLineY, colour::Line);
            // Stop lines across the lane that arrives at a junction.
            if (ta > 0 && len > 2 * ta + 1) quad(ta, ta + 0.4f, -kRoadHalf + 0.4f, 0, kLineY, colour::Line);
            // Traffic keeps right, so cars arriving at b are on the right half, from 0 to
            // kRoadHalf. Cars arriving at a come the other way, which puts their stop line on the
            // left half. The length test skips edges too short to hold the lines of both ends.
            if (tb > 0 && len > 2 * tb + 1) quad(len - tb - 0.4f, len - tb, 0, kRoadHalf - 0.4f, kLineY, colour::Line);
        }
        // Where a road bends, fill the outside of the bend.
        for (int n = 0; n < network_.nodeCount(); ++n) {
            // With three or more roads the overlapping asphalt meets at the junction, and with one
            // there is no corner to fill.
            if (Degree(n) != 2) continue;
            const float s = std::abs(Cross(Direction(network_.edgesAt(n)[0], n), Direction(network_.edgesAt(n)[1], n)));
            if (s < 0.1f) continue;
            const Vec3 c = network_.node(n);
            // A 16-sided ring comes closest to its centre at the middle of a side, 11.25 degrees
            // from a corner. Dividing by that cosine makes even those points reach kRoadHalf, so
            // no notch is left at the road's edge.
            Flat(Ring(Plan(c), kRoadHalf / std::cos(kDeg2Rad * 11.25f), 16), c.y + kRoadY, colour::Road, 0, false);
        }
    }

    // ------------------------------------------------------------------ blocks

    // The pieces of a grid cell left between its roads.
    std::vector<Polygon> CellPolygons(float x0, float z0) const {
        // Starts as the whole cell less half a road on each side; the diagonal avenues and the
        // ring's corners then cut it further.
        std::vector<Polygon> pieces{Box2(x0 + kRoadHalf, z0 + kRoadHalf, x0 + kStep - kRoadHalf, z0 + kStep - kRoadHalf)};
        const float s = 1 / std::sqrt(2.0f);
        // Cuts each piece along a diagonal road and keeps both sides, each moved back by half the
        // road's width. A piece that does not reach across the line keeps one side.
        auto split = [&](P2 point, P2 normal) {
            std::vector<Polygon> out;
            for (const Polygon& p : pieces)
                for (P2 n : {normal, -normal})
                    if (Polygon q = Clip(p, point, n, kRoadHalf); !q.empty()) out.push_back(q);
            pieces = out;
        };
        // Keeps only the inner side of a line, for the ring's cut corners, where nothing is to be
        // built beyond the road.
        auto keep = [&](P2 point, P2 inward) {
            for (Polygon& p : pieces) p = Clip(p, point, inward, kRoadHalf);
            std::erase_if(pieces, [](const Polygon& p) { return p.empty(); });
        };
        if (std::abs(x0 - z0) < 1) split({0, 0}, {s, -s});                    // avenue A, x = z
        // The line x = -z passes through the cells where x0 + z0 + kStep is 0. The test on x0
        // limits this avenue to the eastern half, while avenue A above cuts every cell on its
        // diagonal.
        if (std::abs(x0 + z0 + kStep) < 1 && x0 >= 0) split({0, 0}, {s, s});  // avenue B, x = -z
        const float c = kRing - kChamfer, far = kRing - kStep;
        // Only the four corner cells of the grid meet the slanted parts of the ring. The low side
        // can compare with -far directly because the first cell starts a full step below it; the
        // high side needs the 1 m allowance for rounding.
        if (x0 < -far && z0 < -far) keep({-c, -kRing}, {s, s});
        if (x0 > far - 1 && z0 > far - 1) keep({c, kRing}, {-s, -s});
        if (x0 > far - 1 && z0 < -far) keep({c, -kRing}, {-s, s});
        if (x0 < -far && z0 > far - 1) keep({-c, kRing}, {s, -s});
        // Slivers under 150 square metres are dropped, since a pavement and a building would not
        // fit on them.
        std::erase_if(pieces, [](const Polygon& p) { return std::abs(SignedArea(p)) < 150; });
        // StreetSide and Perimeter tell the street from the lot by the anticlockwise order of the
        // corners, so a reversed piece would face its buildings the wrong way.
        for (Polygon& p : pieces)
            if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
        return pieces;
    }

    void Grid() {
        for (float x0 = -kRing; x0 < kRing - 1; x0 += kStep)
            for (float z0 = -kRing; z0 < kRing - 1; z0 += kStep) {
                const District d = DistrictOf(x0, z0);
                // These two regions span several cells and are built whole by ParkRegion and
                // HillRegion.
                if (d == District::Park || d == District::Hill) continue;
                // A cell cut by an avenue yields two lots, each built on its own with its own
                // taken list.
                for (const Polygon& p : CellPolygons(x0, z0)) BlockOf(p, d, {x0, z0});
            }
    }

    // Lamps along the pavement on one side of every street (both sides of the ring road's
    // inner edge), and trees along the avenues.
    void StreetSide(const Polygon& p) {
        for (size_t i = 0; i < p.size(); ++i) {
            const P2 a = p[i], b = p[(i + 1) % p.size()];
            const float len = glm::length(b - a);
            const P2 u = (b - a) / len;
            const P2 out = RightOf(u);  // anticlockwise corners: the street is to the right
            // The lot's edge is half a road from the centre line, so this point lies on the far
            // edge of the street. For the ring road that is outside the octagon, which is how
            // ringSide is found.
            const P2 street = (a + b) * 0.5f + out * (kRoadHalf * 2);
            const bool ringSide = !InsideRing(street, 2);
            std::vector<float> lamps;
            // The two lots across a street have opposite `out` vectors, so the sign of this
            // product picks one of them and the street is lit once. The uneven weights keep the
            // diagonal avenues from giving zero: (0.71, -0.71) gives about 0.21.
            if (ringSide || glm::dot(out, P2(1, 0.7f)) > 0) {
                const int count = std::max(1, static_cast<int>((len - 20) / kLampSpacing) + 1);
                for (int k = 0; k < count && len > 10; ++k) {
                    // Lamps are centred on the side. A length of 120 m gives a count of 3, at 20,
                    // 60 and 100 m; a side of 10 m or less gets none.
                    const float t = len / 2 + (static_cast<float>(k) - static_cast<float>(count - 1) / 2) * kLampSpacing;
                    lamps.push_back(t);
                    // The yaw points over the street. AmbienceJson turns it round to find the
                    // pavement behind the lamp, so its meaning must stay.
                    AddLamp(a + u * t - out * 0.7f, kSlabTop, Heading(out));
                }
            }
            // Both parts of the direction are large only on a diagonal side, so this finds the
            // avenues; the ring's slanted sides are excluded.
            if (std::abs(u.x) > 0.5f && std::abs(u.y) > 0.5f && !ringSide) {
                for (float t = 8; t < len - 8; t += kAvenueTreeSpacing) {
                    // A place within 4 m of a lamp stays empty. No height is drawn for it, so lamp
                    // positions also affect the random stream.
                    if (std::any_of(lamps.begin(), lamps.end(), [t](float l) { return std::abs(l - t) < 4; })) continue;
                    AddTree(a + u * t - out * 1.8f, kSlabTop, Rand(7, 10));
                }
            }
        }
    }

    void Slab(const Polygon& p, const char* inner) {
        Flat(p, kSlabTop, colour::Pavement, kSlabTop);
        // The pavement slab covers the whole piece, and the lot lies on it as a 5 cm step. A piece
        // too narrow for the inset is left as pavement only.
        if (Polygon q = Inset(p, kPavement); !q.empty()) Flat(q, kLotTop, inner, kLotTop - kSlabTop);
    }

    // Lamps and avenue trees come first, so landmark lots get them too. A landmark then takes the
    // lot and ends the work. The car park must claim its rectangle before the buildings are
    // placed, or they would stand on it.
    void BlockOf(const Polygon& p, District d, P2 cell) {
        StreetSide(p);
        const Polygon q = Inset(p, kPavement);
        std::vector<Rect> taken;
        if (Landmark(p, q, cell, taken)) return;
        ParkingLot(q, cell, taken);
        switch (d) {
            case District::Downtown: {
                Slab(p, colour::Plaza);
                Perimeter(q, kDowntown, taken, [&](const Rect& r) { Tower(r); });
                // Eight further tries at towers near the middle of the lot, 20 to 40 m wide and
                // lined up with its first side. A try that touches the lot's edge or comes within
                // 4 m of something taken is dropped, so the number built varies.
                for (int k = 0; k < 8; ++k) {
                    Rect r;
                    r.u = glm::normalize(q[1] - q[0]);
                    r.n = P2(-r.u.y, r.u.x);
                    r.halfU = Rand(10, 20);
                    r.halfN = Rand(10, 20);
                    r.centre = Centroid(q) + P2(Rand(-40, 40), Rand(-40, 40));
                    if (Fits(q, r, taken, 4)) {
                        taken.push_back(r);
                        Tower(r);
                    }
                }
                break;
            }
            case District::Midtown:
                Slab(p, colour::Plaza);
                Perimeter(q, kMidtown, taken, [&](const Rect& r) { Midrise(r); });
                Gardens(q, taken, 4);
                break;
            case District::Houses:
                Slab(p, colour::Lawn);
                Perimeter(q, kHouses, taken, [&](const Rect& r) { House(r); });
                Gardens(q, taken, 10);
                break;
            case District::Harbour:
                Slab(p, colour::Asphalt);
                Perimeter(q, kHarbour, taken, [&](const Rect& r) { Warehouse(r); });
                ContainerYard(q, taken, 30);
                break;
            default: break;
        }
    }

    // Testing the four corners is enough because the lots are convex: they are rectangles cut by
    // straight lines. The corners must be half a metre inside, and taken rectangles at least `gap`
    // away.
    static bool Fits(const Polygon& q, const Rect& r, const std::vector<Rect>& taken, float gap) {
        for (P2 c : r.Corners())
            if (!Inside(q, c, 0.5f)) return false;
        return std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return Overlap(t, r, gap); });
    }

    // Buildings side by side along each side of the lot, facing the street.
    void Perimeter(const Polygon& q, const Style& s, std::vector<Rect>& taken, const std::function<void(const Rect&)>& build) {
        for (size_t i = 0; i < q.size(); ++i) {
            const P2 a = q[i], b = q[(i + 1) % q.size()];
            const float len = glm::length(b - a);
            const P2 u = (b - a) / len, n(-u.y, u.x);  // n points into the lot
            float t = 1;
            // Walks along the side with t as the next free position. Both branches move t forward,
            // so the loop ends. A building at a corner is already in `taken` when the next side
            // starts, which keeps the two rows apart.
            while (t < len - s.frontMin) {
                Rect r;
                r.u = u;
                r.n = n;
                // The width is cut so that the building ends at least 1 m before the corner. For
                // houses t < len - 9, so more than 8 m are left and none is narrower than that.
                r.halfU = std::min(Rand(s.frontMin, s.frontMax), len - 1 - t) / 2;
                r.halfN = Rand(s.depthMin, s.depthMax) / 2;
                // Along the side by half the width, then inwards by a random setback and half the
                // depth, so the front wall stands on the setback line.
                r.centre = a + u * (t + r.halfU) + n * (Rand(0, s.setbackMax) + r.halfN);
                if (r.halfU * 2 >= s.frontMin * 0.8f && Fits(q, r, taken, s.gapMin)) {
                    taken.push_back(r);
                    build(r);
                    t += r.halfU * 2 + Rand(s.gapMin, s.gapMax);
                } else {
                    // Something is in the way, so it moves on 4 m and draws new sizes there.
                    t += 4;
                }
            }
        }
    }

    void Gardens(const Polygon& q, const std::vector<Rect>& taken, int tries) {
        const P2 c = Centroid(q);
        std::vector<P2> planted;
        // `tries` is an upper limit, not the number of trees: points off the lot, within 2.5 m of
        // something taken or within 6 m of an earlier tree are dropped without a new attempt.
        for (int k = 0; k < tries; ++k) {
            const P2 p = c + P2(Rand(-60, 60), Rand(-60, 60));
            if (!Inside(q, p, 2)) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const Rect& t) { return t.Contains(p, 2.5f); })) continue;
            if (std::any_of(planted.begin(), planted.end(), [&](P2 o) { return glm::distance(o, p) < 6; })) continue;
            planted.push_back(p);
            AddTree(p, kLotTop, Rand(6, 11));
        }
    }

    // A box on the footprint from `bottom` to `top`, with a band of windows per floor.
    void Mass(const Rect& r, float scale, float bottom, float top, const char* color, float storey) {
        // `scale` shrinks the footprint about its centre. The floor count is the height over the
        // storey height, rounded, and at least one: 10 m with storeys of 3.2 m gives 3.
        Box(r.centre, bottom, top - bottom, r.n, r.halfU * 2 * scale, r.halfN * 2 * scale, color, true,
            std::max(1, static_cast<int>(std::round((top - bottom) / storey))));
    }

    void GableRoof(const Rect& r, float eaves, float height, const char* color) {
        // Two wedges, each over half the depth. Both face the middle, so their high edges meet in
        // the ridge.
        for (float side : {-1.0f, 1.0f}) {
            const P2 facing = r.n * -side;  // each half rises towards the ridge
            Add({"Wedge",
                 At(r.centre + r.n * (side * r.halfN / 2), eaves + height / 2),
                 {0, Heading(facing), 0},
                 {r.halfU * 2, height, r.halfN},
                 color});
        }
    }

    void Tower(const Rect& r) {
        const float dist = glm::length(r.centre);
        // Towers shrink with distance from the city's origin: the base is 100 m there, 64 m at 190
        // m and 28 m from 380 m outwards. The random factor spreads this, so at 190 m heights run
        // from about 35 to 80 m.
        const float base = 100 - 72 * std::min(1.0f, dist / 380);
        const float h = std::max(14.0f, base * Rand(0.55f, 1.25f));
        const char* color = Pick(colour::Glass);
        const float roll = Rand(0, 1);
        if (roll < 0.35f) {
            const float lower = h * Rand(0.55f, 0.75f);
            Mass(r, 1, 0, lower, color, kTowerStorey);
            // The upper part starts half a metre inside the lower one, so no gap or shared face
            // shows at the step.
            Mass(r, 0.7f, lower - 0.5f, h, Pick(colour::Glass), kTowerStorey);
        } else {
            Mass(r, 1, 0, h, color, kTowerStorey);
        }
        // halfU times 0.6 is 30 percent of the full width, so the unit stays well inside the roof,
        // also on the narrower upper part.
        if (Rand(0, 1) < 0.6f) Box(r.centre, h, 3, r.n, r.halfU * 0.6f, r.halfN * 0.6f, colour::RoofUnit);
    }

    void Midrise(const Rect& r) {
        const float h = Rand(9, 26);
        // The walls start at ground level and pass through the slabs, while the top is measured
        // from the lot's surface.
        Mass(r, 1, 0, kLotTop + h, Pick(colour::Walls), 3.2f);
        // The first draw happens only below 15 m. A low building that misses the gable gets a
        // second draw for a roof unit, so the number of draws depends on the height.
        if (h < 15 && Rand(0, 1) < 0.3f)
            GableRoof(r, kLotTop + h, 3, Pick(colour::Roofs));
        else if (Rand(0, 1) < 0.3f)
            Box(r.centre, kLotTop + h, 2.5f, r.n, r.halfU * 0.5f, r.halfN * 0.5f, colour::RoofUnit);
    }

    void House(const Rect& r) {
        const float h = Rand(5, 7.5f);
        Mass(r, 1, 0, kLotTop + h, Pick(colour::HouseWalls), 3.4f);
        GableRoof(r, kLotTop + h, Rand(2.2f, 3.4f), Pick(colour::Roofs));
    }

    void Warehouse(const Rect& r) {
        const float h = Rand(8, 13);
        // With a storey of 20 m, the heights used here, at most 13.2 m, come out as a single
        // floor.
        Mass(r, 1, 0, kLotTop + h, Pick(colour::Industrial), 20);
        GableRoof(r, kLotTop + h, 2, "#5D6166");
    }

    // Rows of shipping containers, stacked one to three high.
    void ContainerStack(const Rect& r, int columns) {
        for (int c = 0; c < columns; ++c) {
            // Columns stand 2.7 m apart and are centred on the rectangle: four columns lie at
            // -4.05, -1.35, 1.35 and 4.05 m. Containers are 2.5 m wide, which leaves a 20 cm slit.
            const P2 at = r.centre + r.u * ((static_cast<float>(c) - static_cast<float>(columns - 1) / 2) * 2.7f);
            const int tiers = RandInt(1, 4);
            for (int t = 0; t < tiers; ++t)
                Box(at, kLotTop + 2.6f * static_cast<float>(t), 2.55f, r.n, 2.5f, 12.2f, Pick(colour::Containers));
        }
    }

    void ContainerYard(const Polygon& q, std::vector<Rect>& taken, int tries) {
        const P2 u = glm::normalize(q[1] - q[0]);
        for (int k = 0; k < tries; ++k) {
            Rect r;
            r.u = u;
            r.n = P2(-u.y, u.x);
            const int columns = RandInt(3, 9);
            // Half of 2.7 m per column, matching the spacing in ContainerStack. If one changes,
            // the other must too, or stacks will stick out of the rectangle they reserved.
            r.halfU = static_cast<float>(columns) * 1.35f;
            r.halfN = 6.2f;
            r.centre = Centroid(q) + P2(Rand(-60, 60), Rand(-60, 60));
            if (!Fits(q, r, taken, 3)) continue;
            taken.push_back(r);
            ContainerStack(r, columns);
        }
    }

    // A small car park along one side of a lot, with two slots for parked cars.
    void ParkingLot(const Polygon& q, P2 cell, std::vector<Rect>& taken) {
        // Cells are named by their south-west corner, and the 1 m comparison absorbs rounding. On
        // the other cells this method does nothing.
        const P2 lots[] = {{-450, -750}, {600, 150}, {-150, -450}};
        if (std::none_of(std::begin(lots), std::end(lots), [&](P2 l) { return glm::distance(l, cell) < 1; }) || q.size() < 3)
            return;
        // The longest side.
        size_t best = 0;
        for (size_t i = 1; i < q.size(); ++i)
            if (glm::distance(q[i], q[(i + 1) % q.size()]) > glm::distance(q[best], q[(best + 1) % q.size()])) best = i;
        const P2 a = q[best], b = q[(best + 1) % q.size()];
        Rect lot;
        lot.u = glm::normalize(b - a);
        lot.n = P2(-lot.u.y, lot.u.x);
        // The car park is 32 m by 16 m and starts half a metre behind the pavement, centred on the
        // lot's longest side.
        lot.halfU = 16;
        lot.halfN = 8;
        lot.centre = (a + b) * 0.5f + lot.n * (lot.halfN + 0.5f);
        taken.push_back(lot);
        const auto corners = lot.Corners();
        Flat(Polygon(corners.begin(), corners.end()), kDetailTop, colour::Asphalt, kDetailTop - kLotTop);
        for (int k = 0; k <= 10; ++k) {
            const P2 at = lot.centre + lot.u * (static_cast<float>(k) * 3 - 15);
            const P2 near = at - lot.n * 7.5f, far = at - lot.n * 2.5f;
            const P2 side = lot.u * 0.06f;
            Flat({near - side, near + side, far + side, far - side}, kDetailTop + 0.02f, colour::Line, 0, false);
        }
        // Each offset is the middle of a bay: -7.5 lies between the lines at -9 and -6, and 4.5
        // between those at 3 and 6. The cars stand halfway along the lines and face away from the
        // street.
        for (float offset : {-7.5f, 4.5f}) {
            const P2 at = lot.centre + lot.u * offset - lot.n * 5.0f;
            slots_.push_back({At(at, kDetailTop), Heading(lot.n)});
        }
    }

    // ------------------------------------------------------------------ landmarks

    bool Landmark(const Polygon& p, const Polygon& q, P2 cell, std::vector<Rect>& taken) {
        // Returns true when the cell was a landmark and its lot is finished; BlockOf then adds
        // nothing more. Cells are matched by their south-west corner.
        auto is = [&](float x, float z) { return glm::distance(cell, P2(x, z)) < 1; };
        const P2 c = Centroid(q);
        if (is(-150, 0)) {  // the tower at the heart of downtown
            Slab(p, colour::Plaza);
            const P2 n(0, -1);
            Box(c, 0, 14, n, 64, 64, "#6F8497", true, 3);
            // Each tier starts 1 m inside the one below: 0 to 132, 131 to 161 and 160 to 170 m.
            // The mast is centred at 185 m with a length of 30, so it runs from 170 to 200.
            Box(c, 0, 132, n, 38, 38, "#9FB3C4", true, 31);
            Box(c, 131, 30, n, 27, 27, "#7D93A8", true, 7);
            Box(c, 160, 10, n, 16, 16, "#5F7489");
            Add({"Cylinder", At(c, 185), {0, 0, 0}, {1.4f, 30, 1.4f}, "#D8D8D4"});
            for (P2 corner : {P2(-52, -52), P2(52, -52), P2(52, 52), P2(-52, 52)}) AddTree(c + corner, kLotTop, 9);
            return true;
        }
        if (is(-300, 0)) {  // the city hall with its dome
            Slab(p, colour::Plaza);
            const P2 n(0, -1);
            Box(c, 0, 18, n, 76, 44, "#E8E1D0", true, 3);
            Add({"Cylinder", At(c, 22), {0, 0, 0}, {26, 8, 26}, "#E8E1D0"});
            Add({"Sphere", At(c, 26), {0, 0, 0}, {24, 22, 24}, "#6F9C8B"});
            Add({"Cylinder", At(c, 40), {0, 0, 0}, {0.4f, 8, 0.4f}, "#D8D8D4"});
            // Eight columns at 6 m spacing, from -21 to 21 m. They are 12 m high around a centre
            // at 6.2, so they stand on the lot at 0.2 m and end at 12.2, where the beam across
            // them begins.
            for (int k = 0; k < 8; ++k)
                Add({"Cylinder",
                     At(c + P2(-21 + 6 * static_cast<float>(k), -27), 6.2f),
                     {0, 0, 0},
                     {1.6f, 12, 1.6f},
                     "#F0EBDD"});
            Box(c + P2(0, -27), 12.2f, 2, n, 48, 7, "#E8E1D0");
            for (int k = 0; k < 6; ++k) AddTree(c + P2(-50 + 20 * static_cast<float>(k), -45), kLotTop, 8);
            return true;
        }
        if (is(600, -300)) {  // the stadium
            Slab(p, colour::Plaza);
            Flat(Ring(c, 40, 24), kDetailTop, "#4F8F3C", kDetailTop - kLotTop);
            const int stands = 22;
            // Wedges rise in the direction they face, so the stands are lowest at the pitch. They
            // follow an ellipse of 54 by 50 m about 15 m apart, and their width of 16.5 m makes
            // neighbours overlap and closes the ring.
            for (int k = 0; k < stands; ++k) {
                const float a = 360.0f * static_cast<float>(k) / static_cast<float>(stands) * kDeg2Rad;
                const P2 out(std::sin(a), std::cos(a));
                const P2 at = c + P2(out.x * 54, out.y * 50);
                Add({"Wedge", At(at, 8), {0, Heading(out), 0}, {16.5f, 16, 14}, "#B9B9B4"});
            }
            for (P2 corner : {P2(-60, -58), P2(60, -58), P2(60, 58), P2(-60, 58)}) {
                Box(c + corner, 0, 38, -corner, 1.2f, 1.2f, "#8C9092");
                Box(c + corner, 38, 3, -corner, 6, 1, "#E8E4D6");
            }
            taken.push_back({c, {1, 0}, {0, 1}, 70, 70});
            return true;
        }
        return false;
    }

    // ------------------------------------------------------------------ park

    void ParkRegion() {
        // One lot over the whole park, since no road crosses it.
        const Polygon p = Box2(300 + kRoadHalf, kRoadHalf, 600 - kRoadHalf, 300 - kRoadHalf);
        StreetSide(p);
        Slab(p, colour::Lawn);
        const P2 centre(450, 150), pond(535, 75);
        const Polygon q = Inset(p, kPavement);
        // Two paths across, a round square with a fountain where they meet, a pond.
        Flat(Box2(448.25f, 7, 451.75f, 293), kDetailTop, colour::Gravel, kDetailTop - kLotTop);
        Flat(Box2(307, 148.25f, 593, 151.75f), kDetailTop, colour::Gravel, kDetailTop - kLotTop);
        // Raised 2 cm above the two paths, so that it covers their crossing without flicker.
        Flat(Ring(centre, 14, 16), kDetailTop + 0.02f, colour::Gravel, 0.06f);
        Add({"Cylinder", At(centre, 0.6f), {0, 0, 0}, {9, 0.8f, 9}, colour::Stone});
        Add({"Cylinder", At(centre, 1.0f), {0, 0, 0}, {7.6f, 0.1f, 7.6f}, "#5E9FBF", false});
        Add({"Cylinder", At(centre, 2.2f), {0, 0, 0}, {1, 3, 1}, colour::Stone});
        Add({"Cone", At(centre, 4.3f), {0, 0, 0}, {2.4f, 1.2f, 2.4f}, colour::Stone, false});
        Flat(Ring(pond, 26, 14), kDetailTop - 0.02f, colour::Water, 0.02f, false);
        // Nine lamps along each path, about 1 m beside the gravel. Heading 270 looks west across
        // the first path and 0 looks north across the second.
        for (float t = 25; t < 290; t += 30) {
            AddLamp({452.8f, t}, kDetailTop, 270);
            AddLamp({300 + t, 147.2f}, kDetailTop, 0);
        }
        std::vector<P2> planted;
        for (int k = 0; k < 420 && planted.size() < 150; ++k) {
            // Reads opposite corners of the lot as its lowest and highest x and z, which holds
            // because the polygon keeps the corner order of Box2.
            const P2 t(Rand(q[0].x, q[2].x), Rand(q[0].y, q[2].y));
            if (!Inside(q, t, 2) || std::abs(t.x - 450) < 5 || std::abs(t.y - 150) < 5) continue;
            // The distances are measured from the centres: 5 m beyond the 14 m round square and 4
            // m beyond the 26 m pond.
            if (glm::distance(t, centre) < 19 || glm::distance(t, pond) < 30) continue;
            if (std::any_of(planted.begin(), planted.end(), [&](P2 o) { return glm::distance(o, t) < 7; })) continue;
            planted.push_back(t);
            AddTree(t, kLotTop, Rand(6, 12));
        }
    }

    // ------------------------------------------------------------------ hill

    bool NearHillRoad(P2 p, float distance) const {
        // Goes through every road in the network, not just those on the hill, so trees also keep
        // away from the streets at its foot. The distance is to the centre line, in plan.
        for (int e = 0; e < network_.edgeCount(); ++e) {
            const P2 a = Plan(network_.node(network_.edge(e).from)), b = Plan(network_.node(network_.edge(e).to));
            if (DistanceToSegment(p, a, b) < distance) return true;
        }
        return false;
    }

    void HillRegion() {
        const float H = hill_.height;
        const Polygon foot = hill_.Foot();
        // Builds one slope from two corners at the foot, at height 0, and the two plateau corners
        // above them. They are given in order round the face, which is why the plateau pair is
        // listed the other way round.
        auto side = [&](P2 a, P2 b, P2 c, P2 d) {
            Surface s;
            for (auto [q, top] : {std::pair{a, false}, {b, false}, {c, true}, {d, true}})
                s.points.push_back(At(q, top ? H : 0));
            s.color = colour::HillGrass;
            // Stored directly and not through Add, so the slopes and the plateau stay together in
            // one block. Add would spread them over the cells under their middles.
            hillBlock_.surfaces.push_back(std::move(s));
        };
        const P2 p00(hill_.x0, hill_.z0), p10(hill_.x1, hill_.z0), p11(hill_.x1, hill_.z1), p01(hill_.x0, hill_.z1);
        side(foot[0], foot[1], p10, p00);  // south
        side(foot[1], foot[2], p11, p10);  // east
        side(foot[2], foot[3], p01, p11);  // north
        side(foot[3], foot[0], p00, p01);  // west
        Surface top;
        for (P2 q : {p00, p10, p11, p01}) top.points.push_back(At(q, H));
        top.color = colour::HillGrass;
        hillBlock_.surfaces.push_back(std::move(top));

        // The plateau: a square inside the loop road, the television tower in its middle.
        const float inset = 18 + kRoadHalf;
        const Polygon square = Box2(hill_.x0 + inset, hill_.z0 + inset, hill_.x1 - inset, hill_.z1 - inset);
        Surface slab, plaza;
        for (P2 q : square) slab.points.push_back(At(q, H + kSlabTop));
        slab.color = colour::Pavement;
        slab.depth = kSlabTop;
        // The slab and the lawn do go through Add, so they end up in the grid cell under the
        // plateau's middle and not in the hill's block.
        Add(std::move(slab));
        for (P2 q : Inset(square, kPavement)) plaza.points.push_back(At(q, H + kLotTop));
        plaza.color = colour::Lawn;
        plaza.depth = kLotTop - kSlabTop;
        Add(std::move(plaza));
        const P2 c = hill_.centre();
        Add({"Cylinder", At(c, H + 4), {0, 0, 0}, {12, 8, 12}, "#C9C6BD"});
        // Centred 50 m above the plateau with a length of 96 m, so it runs from 2 to 98 m. Its
        // lower end is hidden in the base, which reaches 8 m.
        Add({"Cylinder", At(c, H + 50), {0, 0, 0}, {4.5f, 96, 4.5f}, "#D8D8D4"});
        Add({"Cylinder", At(c, H + 70), {0, 0, 0}, {20, 2, 20}, "#D8D8D4"});
        Add({"Sphere", At(c, H + 76), {0, 0, 0}, {17, 11, 17}, "#B23A2E"});
        // The mast ends at H + 128. AmbienceJson has its beacon as fixed numbers, 24 + 128 at
        // (-525, 525), so a change to the mast, the hill's height or its centre has to be repeated
        // there.
        Add({"Cylinder", At(c, H + 112), {0, 0, 0}, {1, 32, 1}, "#E8E8E4"});
        // 0.3927 is a sixteenth of a full turn in radians, so the trees go once round the tower,
        // each at its own random distance.
        for (int k = 0; k < 16; ++k) {
            const P2 t = c + P2(std::sin(k * 0.3927f), std::cos(k * 0.3927f)) * Rand(22, 40);
            AddTree(t, H + kLotTop, Rand(6, 10));
        }
        for (P2 q : Inset(square, kPavement + 0.7f)) AddLamp(q, H + kSlabTop, Heading(glm::normalize(q - c)));

        // Lamps beside the hill roads, trees on the slopes and round the foot.
        for (int e = 0; e < network_.edgeCount(); ++e) {
            const Vec3 a = network_.node(network_.edge(e).from), b = network_.node(network_.edge(e).to);
            const P2 pa = Plan(a), pb = Plan(b);
            // Picks out the hill's roads by their middle point. The negative margin also takes
            // those up to 5 m outside the foot.
            if (!Inside(foot, (pa + pb) * 0.5f, -5)) continue;
            const float len = glm::length(pb - pa);
            const P2 d = (pb - pa) / len, r = RightOf(d);
            for (float t = 12; t < len - 6; t += 35) {
                const P2 at = pa + d * t + r * (kRoadHalf + 1.5f);
                // The lamp takes the height of the hill at its own position, not that of the road,
                // and is sunk 5 cm so that its base does not hover on the slope. It faces back
                // over the road.
                AddLamp(at, hill_.HeightAt(at.x, at.y) - 0.05f, Heading(-r));
            }
        }
        std::vector<P2> planted;
        // Stops at 170 trees or 900 tries, whichever comes first, so a crowded area cannot keep
        // the loop running.
        for (int k = 0; k < 900 && planted.size() < 170; ++k) {
            const P2 t(Rand(-900 + 12, -300 - 12), Rand(300 + 12, 750 - 12));
            // The negative margin widens the square, so trees also stay 6 m away from the
            // plateau's slab.
            if (NearHillRoad(t, 10) || Inside(square, t, -6)) continue;
            if (std::any_of(planted.begin(), planted.end(), [&](P2 o) { return glm::distance(o, t) < 9; })) continue;
            planted.push_back(t);
            // Sunk a quarter of a metre, because on a slope the downhill side of the trunk would
            // otherwise stand in the air.
            AddTree(t, hill_.HeightAt(t.x, t.y) - 0.25f, Rand(6, 12));
        }
    }

    // ------------------------------------------------------------------ harbour and coast

    void Harbour() {
        // The quay between the ring road and the sea, its wall going down into the water.
        const float x0 = -745, x1 = 200, z1 = -kRing - kRoadHalf;
        // The quay starts at the outer edge of the ring road. Its depth reaches 3 m below ground
        // level, which forms the wall towards the water.
        Flat(Box2(x0, kCoast, x1, z1), kSlabTop, colour::Concrete, kSlabTop + 3);
        // Four cranes, at -640, -500, -360 and -220 m, each in one of two colours.
        for (float x = -640; x <= -210; x += 140) Crane(x, Rand(0, 1) < 0.5f ? "#DDA91E" : "#C6452F");
        for (float x = -700; x < 180; x += 70) {
            if (Rand(0, 1) < 0.35f) continue;
            // The half sizes are those of six columns in ContainerStack, 6 times 1.35 m, and half
            // a container's length. At z = -918 the stacks end just short of the cranes' landward
            // legs at -925.
            const Rect r{{x + Rand(-5, 5), -918}, {1, 0}, {0, 1}, 8.1f, 6.1f};
            ContainerStack(r, 6);
        }
        Ship({-430, -986});
        // The lighthouse on a rock off the quay's eastern end.
        const P2 l(290, -990);
        // The pieces stand on one another: rock up to 1.5 m, tower to 23.5, lamp room to 26.5 and
        // roof to 28.7. The red bands are slightly wider than the tower so that they show outside
        // it.
        Add({"Cylinder", At(l, -1.5f), {0, 0, 0}, {14, 6, 14}, "#8A8478"});
        Add({"Cylinder", At(l, 12.5f), {0, 0, 0}, {4.5f, 22, 4.5f}, "#F1F0EA"});
        for (float y : {6.0f, 14.0f}) Add({"Cylinder", At(l, y), {0, 0, 0}, {4.7f, 2.5f, 4.7f}, "#C23B2E"});
        Add({"Cylinder", At(l, 25), {0, 0, 0}, {3.4f, 3, 3.4f}, "#F7E7A6"});
        Add({"Cone", At(l, 27.6f), {0, 0, 0}, {4.2f, 2.2f, 4.2f}, "#C23B2E"});
    }

    void Crane(float x, const char* color) {
        const float zLand = -925, zSea = -955, top = 34;
        // Four legs, 14 m apart along the quay and 30 m from land to sea. The box across their
        // tops is solid like them, while the booms and what hangs from them are not.
        for (float dx : {-7.0f, 7.0f})
            for (float z : {zLand, zSea}) Box({x + dx, z}, 0, top, {0, 1}, 1.3f, 1.3f, color);
        Box({x, (zLand + zSea) / 2}, top, 3, {0, 1}, 16, 34, color);
        // The boom is centred at -985 and 76 m long, so it spans -1023 to -947. That takes it
        // across the ship, whose hull lies between -999 and -973.
        Box({x, -985}, top + 3, 2.5f, {0, 1}, 3, 76, color, false);
        Box({x, -913}, top + 3, 2.5f, {0, 1}, 3, 22, color, false);
        Box({x, -909}, top - 4, 6, {0, 1}, 4, 4, "#5D6166", false);
        Box({x + 3, -945}, top - 3.5f, 3, {0, 1}, 4, 4, "#E8E4D6", false);
    }

    void Ship(P2 at) {
        const float length = 170, beam = 26;
        // Facing (1, 0) turns a box's depth along x, so the ship lies parallel to the quay. The
        // red hull ends at -1 m, where the blue one begins, and the deck is at 6.5 m.
        Box(at, -6, 5, {1, 0}, beam, length, "#7A2B25");
        Box(at, -1, 7.5f, {1, 0}, beam, length, "#263F63");
        // An upright cylinder as wide as the hull, half hidden in it, rounds off the bow. Its
        // height covers both hull boxes, from -6 to 6.5 m.
        Add({"Cylinder", At(at + P2(length / 2, 0), 0.25f), {0, 0, 0}, {beam, 12.5f, beam}, "#263F63"});
        Box(at + P2(-length / 2 + 12, 0), 6.5f, 16, {1, 0}, 22, 16, "#EDEDE8");
        Add({"Cylinder", At(at + P2(-length / 2 + 12, 0), 26), {0, 0, 0}, {4, 8, 4}, "#C6452F"});
        // Nine bays 13 m apart leave 0.8 m between containers 12.2 m long. Seven rows at 2.7 m
        // take up 18.7 m of the 26 m beam. Each stack draws its own height of one to three.
        for (int bay = 0; bay < 9; ++bay) {
            const P2 b = at + P2(-length / 2 + 32 + 13 * static_cast<float>(bay), 0);
            for (int row = -3; row <= 3; ++row) {
                const int tiers = RandInt(1, 4);
                for (int t = 0; t < tiers; ++t)
                    Box(b + P2(0, 2.7f * static_cast<float>(row)), 6.5f + 2.6f * static_cast<float>(t), 2.55f, {1, 0}, 2.5f,
                        12.2f, Pick(colour::Containers));
            }
        }
    }

    void Coast() {
        // The sea is one plane (with the ground, outside the blocks); a low barrier runs
        // along the whole coast so nothing drives into the water.
        for (float x = -kMapEdge; x < kMapEdge - 1; x += 100)
            Box({x + 50, kCoast + 0.4f}, 0, 0.9f, {0, 1}, 100, 0.5f, colour::Barrier);
    }

    void Outskirts() {
        // Woods between the ring road and the edge of the map.
        int clusters = 0;
        // The limit of 400 tries ends the loop even if 30 clusters never find room.
        for (int k = 0; k < 400 && clusters < 30; ++k) {
            const P2 c(Rand(-kMapEdge + 40, kMapEdge - 40), Rand(kCoast + 40, kMapEdge - 40));
            // The negative margin means that a cluster's middle lies at least 40 m outside the
            // ring road's centre lines.
            if (InsideRing(c, -40)) continue;
            ++clusters;
            for (int t = 0; t < 16; ++t) {
                const P2 p = c + P2(Rand(-35, 35), Rand(-35, 35));
                // Trees scatter up to 35 m from the middle, so each is tested again against the
                // ring, the coast and the map's edge. A cluster can therefore end up with fewer
                // than 16.
                if (InsideRing(p, -14) || p.y < kCoast + 15 || std::abs(p.x) > kMapEdge - 20 || p.y > kMapEdge - 20) continue;
                AddTree(p, 0, Rand(7, 13));
            }
        }
    }

    // ------------------------------------------------------------------ traffic

    // A traffic loop through the given corners (joined by straight roads): a waypoint at
    // the middle of every turn, the rest evenly spaced 10 to 20 m apart.
    Loop MakeLoop(const std::vector<P2>& corners) const {
        // Works in three steps: collect the road nodes from corner to corner, turn them into a
        // lane path, then find the turns on it and space the waypoints between them.
        std::vector<eng::Vec3> centre;
        for (size_t k = 0; k < corners.size(); ++k) {
            const P2 a = corners[k], b = corners[(k + 1) % corners.size()];
            const std::vector<int> nodes = roads_.Along(roads_.Find(a.x, a.y), roads_.Find(b.x, b.y));
            // The last node of each leg is left out because the next leg starts with it. A node
            // listed twice would give a segment of zero length.
            for (size_t i = 0; i + 1 < nodes.size(); ++i) centre.push_back(network_.node(nodes[i]));
        }
        const std::vector<eng::Vec3> dense = network_.LanePath(centre, true);
        const eng::Polyline path(dense, true);
        const size_t n = dense.size();
        // How much the heading changes at a path point, in degrees and without sign. The indexes
        // wrap because the path is closed.
        auto turn = [&](size_t i) {
            const P2 in = Plan(dense[i]) - Plan(dense[(i + n - 1) % n]), out = Plan(dense[(i + 1) % n]) - Plan(dense[i]);
            return std::abs(eng::math::DeltaAngle(Heading(in), Heading(out)));
        };
        // Runs of turning points; start the search on a straight so no run wraps round.
        size_t start = 0;
        while (turn(start) > 0.5f) ++start;
        std::vector<float> anchors;
        // k counts the points looked at, starting from the straight. Each unbroken run of turning
        // points is used up in one pass and gives one anchor at its middle.
        for (size_t k = 0; k < n;) {
            const size_t i = (start + k) % n;
            if (turn(i) <= 0.5f) {
                ++k;
                continue;
            }
            const float first = path.DistanceTo(static_cast<int>(i));
            size_t last = i;
            while (k < n && turn((start + k) % n) > 0.5f) last = (start + k++) % n;
            float end = path.DistanceTo(static_cast<int>(last));
            // The run passes the point where the path's distance starts again at 0. On a path of
            // 100 m, a run from 96 to 4 becomes 96 to 104 with its middle at 100, and fmod brings
            // that back to 0.
            if (end < first) end += path.length();
            anchors.push_back(std::fmod((first + end) / 2, path.length()));
        }
        // The search began at `start`, not at distance 0, so the anchors may be out of order, and
        // the next loop needs them rising.
        std::sort(anchors.begin(), anchors.end());
        Loop loop;
        for (size_t k = 0; k < anchors.size(); ++k) {
            const float from = anchors[k];
            float to = anchors[(k + 1) % anchors.size()];
            // The last anchor leads on to the first one, past the end of the path.
            if (to <= from) to += path.length();
            // A gap of 50 m gives 3 pieces of 16.7 m. A gap over 20 m never gives pieces of 10 m
            // or less: 20.1 m makes two of 10.05. A shorter gap stays whole, so turns should lie
            // at least 10 m apart to keep the minimum spacing.
            const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / 20)));
            // Starts at the anchor itself and leaves out the end, which the next round adds as its
            // own start.
            for (int m = 0; m < pieces; ++m)
                loop.points.push_back(path.PointAt(from + (to - from) * static_cast<float>(m) / static_cast<float>(pieces)));
        }
        return loop;
    }

    void Loops(City& city) const {
        const float c = kRing - kChamfer;
        // Each corner must be a road node with a straight run of roads to the next. The eight
        // loops run clockwise seen with +z up, so in right-hand traffic they turn right and stay
        // on the inner lane; the order of the corners sets that. CityContentTest looks the loops
        // up by number, 0 to 7.
        const std::vector<std::vector<P2>> loops = {
            {{-150, -150}, {-150, 150}, {150, 150}, {150, -150}},    // downtown
            {{-750, -450}, {-750, 150}, {-300, 150}, {-300, -450}},  // west
            {{-c, -kRing}, {-kRing, -c}, {-kRing, c}, {-c, kRing}, {c, kRing}, {kRing, c}, {kRing, -c}, {c, -kRing}},  // ring
            {{-525, 300}, {-525, 468}, {-468, 468}, {-468, 525}, {-300, 525}, {-300, 300}},  // over the hill
            {{150, -750}, {150, -450}, {750, -450}, {750, -750}},                            // south-east
            {{0, 0}, {600, 600}, {600, 0}},                                                  // up the avenue
            {{-600, -900}, {-600, -600}, {-150, -600}, {-150, -900}},                        // harbour
            {{-150, 600}, {-150, 900}, {600, 900}, {600, 600}},                              // north
        };
        for (const auto& corners : loops) city.loops.push_back(MakeLoop(corners));
    }

    eng::Random rng_;
    // Members are initialised in the order declared here, and MakeRoads takes hill_ to make
    // roads_, so hill_ has to stay above it.
    Hill hill_;
    RoadPlan roads_;
    eng::RoadNetwork network_;
    std::map<std::pair<int, int>, Block> cells_;
    Block hillBlock_;
    std::vector<Slot> slots_;
};

}  // namespace

City BuildCity(uint64_t seed) { return CityBuilder(seed).Build(); }

}  // namespace citygen
