/*
 * Computes the fixed layout of the city: the hill's shape and heights, the district of a grid
 * cell, and the road graph. MakeRoads places the grid nodes first, links neighbours, then finds
 * those nodes again by position to attach the cut corners, the avenues and the hill roads, so each
 * stage depends on the ones before it. A lookup that finds nothing gives -1, which Edge and Split
 * answer with an exception instead of storing a broken road. Nothing here is random.
 */
#include "tools/citygen/CityPlan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace citygen {

namespace {

// The slope must be above zero. A height of 24 at 8 degrees needs a run of about 170.8.
float Run(float height, float slopeDegrees) { return height / std::tan(slopeDegrees * eng::math::kDeg2Rad); }

// Both ends count as inside, with a centimetre of slack for float error.
bool InRange(float v, float lo, float hi) { return v >= lo - 0.01f && v <= hi + 0.01f; }

}  // namespace

// Members initialise in declaration order, so height must stay declared above the four runs that
// read it. Gentler slopes push the foot outwards: the north one already ends near z = 736, with
// the street at 750.
Hill::Hill() : west(Run(height, 8)), east(Run(height, 14)), south(Run(height, 12)), north(Run(height, 10)) {}

float Hill::HeightAt(float x, float z) const {
    // The lowest of the four side planes, capped by the plateau.
    const float h = std::min({height * (x - (x0 - west)) / west, height * ((x1 + east) - x) / east,
                              height * (z - (z0 - south)) / south, height * ((z1 + north) - z) / north});
    // The planes go on below zero outside the foot and above the height over the plateau, hence
    // both limits. Half way up the west side, level with the plateau's middle, the west plane is
    // lowest and gives 12.
    return std::clamp(h, 0.0f, height);
}

Polygon Hill::Foot() const {
    return {{x0 - west, z0 - south}, {x1 + east, z0 - south}, {x1 + east, z1 + north}, {x0 - west, z1 + north}};
}

District DistrictOf(float x0, float z0) {
    const float cx = x0 + kStep / 2, cz = z0 + kStep / 2;
    if (std::abs(cx) > kRing || std::abs(cz) > kRing) return District::Outside;
    // The bounds are south-west corners of cells, so -900 to -450 means four columns, the last one
    // reaching x = -300. These places come before the distance test, which would otherwise claim
    // them: park cell (300, 0) has its centre 382 from the origin and would be Midtown.
    if (InRange(x0, -900, -450) && InRange(z0, 300, 600)) return District::Hill;
    if (InRange(x0, 300, 450) && InRange(z0, 0, 150)) return District::Park;
    if (InRange(x0, -900, -300) && InRange(z0, -900, -750)) return District::Harbour;
    const float r = std::sqrt(cx * cx + cz * cz);
    if (r < 380) return District::Downtown;
    if (r < 720) return District::Midtown;
    return District::Houses;
}

// Rounding to tenths gives integers that compare exactly, so 449.9999 and 450 both become 4500 and
// a place computed in two ways is still one node.
std::pair<long, long> RoadPlan::Key(float x, float z) { return {std::lround(x * 10), std::lround(z * 10)}; }

int RoadPlan::Find(float x, float z) const {
    auto it = byPlace_.find(Key(x, z));
    return it == byPlace_.end() ? -1 : it->second;
}

int RoadPlan::Node(float x, float z, float y) {
    // An existing node is returned unchanged, and the y passed in is then ignored.
    if (int i = Find(x, z); i >= 0) return i;
    nodes_.push_back({x, y, z});
    byPlace_[Key(x, z)] = static_cast<int>(nodes_.size()) - 1;
    return static_cast<int>(nodes_.size()) - 1;
}

bool RoadPlan::HasEdge(int a, int b) const {
    return std::any_of(edges_.begin(), edges_.end(),
                       [&](const eng::RoadEdge& e) { return (e.from == a && e.to == b) || (e.from == b && e.to == a); });
}

void RoadPlan::Edge(int a, int b) {
    if (a < 0 || b < 0 || a == b) throw std::logic_error("road between missing nodes");
    // Roads have no direction here, so a second request for the same pair, either way round, adds
    // nothing.
    if (!HasEdge(a, b)) edges_.push_back({a, b});
}

void RoadPlan::Split(int a, int b, int m) {
    auto it = std::find_if(edges_.begin(), edges_.end(),
                           [&](const eng::RoadEdge& e) { return (e.from == a && e.to == b) || (e.from == b && e.to == a); });
    if (it == edges_.end()) throw std::logic_error("no road to split");
    *it = {a, m};
    // Overwriting the found edge keeps its index. It has to happen before this call, whose
    // push_back can invalidate the iterator.
    Edge(m, b);
}

std::vector<int> RoadPlan::Along(int a, int b) const {
    const P2 pa(nodes_[static_cast<size_t>(a)].x, nodes_[static_cast<size_t>(a)].z);
    const P2 pb(nodes_[static_cast<size_t>(b)].x, nodes_[static_cast<size_t>(b)].z);
    std::vector<std::pair<float, int>> on;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const P2 q(nodes_[i].x, nodes_[i].z);
        // Distance is measured in plan only, so nodes on a slope are found as well.
        if (DistanceToSegment(q, pa, pb) < 0.5f) on.emplace_back(glm::distance(q, pa), static_cast<int>(i));
    }
    std::sort(on.begin(), on.end());
    std::vector<int> out;
    for (auto& [d, i] : on) out.push_back(i);
    // Sorted neighbours must share an edge, so a gap, or a stray node close to the line, throws.
    for (size_t k = 1; k < out.size(); ++k)
        if (!HasEdge(out[k - 1], out[k]))
            throw std::logic_error("no road from node " + std::to_string(out[k - 1]) + " to node " + std::to_string(out[k]));
    return out;
}

RoadPlan MakeRoads(const Hill& hill) {
    RoadPlan r;
    auto onRing = [](float v) { return std::abs(std::abs(v) - kRing) < 0.01f; };
    auto removed = [&](float x, float z) {
        if (onRing(x) && onRing(z)) return true;  // the cut corners
        // The comparisons are strict so that the streets around the hill and the park survive. Six
        // grid nodes go for the hill and one, (450, 150), for the park.
        const bool insideHill = x > -900 && x < -300 && z > 300 && z < 750;
        const bool insidePark = x > 300 && x < 600 && z > 0 && z < 300;
        return insideHill || insidePark;
    };
    std::vector<float> lines;
    for (float v = -kRing; v <= kRing + 0.01f; v += kStep) lines.push_back(v);
    for (float x : lines)
        for (float z : lines)
            if (!removed(x, z)) r.Node(x, z);
    for (float z : lines)
        for (size_t i = 1; i < lines.size(); ++i) {
            // A removed node gives -1, and the street simply stops at the gap.
            const int a = r.Find(lines[i - 1], z), b = r.Find(lines[i], z);
            if (a >= 0 && b >= 0) r.Edge(a, b);
        }
    for (float x : lines)
        for (size_t i = 1; i < lines.size(); ++i) {
            const int a = r.Find(x, lines[i - 1]), b = r.Find(x, lines[i]);
            if (a >= 0 && b >= 0) r.Edge(a, b);
        }

    // The ring's cut corners; three of them meet an avenue half way.
    const float c = kRing - kChamfer, mid = kRing - kChamfer / 2;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const int a = r.Find(sx * c, sz * kRing), b = r.Find(sx * kRing, sz * c);
            // No avenue reaches the north-west corner, so one straight edge does without a middle
            // node.
            if (sx < 0 && sz > 0) {
                r.Edge(a, b);
                continue;
            }
            const int m = r.Node(sx * mid, sz * mid);
            r.Edge(a, m);
            r.Edge(m, b);
        }
    // Avenue A from the south-west corner to the north-east one, through the centre.
    r.Edge(r.Find(-mid, -mid), r.Find(-c, -c));
    // Ten edges, from k = -750 to 600. Neither the hill nor the park removes a node on this
    // diagonal, so no lookup fails.
    for (float k = -c; k < c - 0.01f; k += kStep) r.Edge(r.Find(k, k), r.Find(k + kStep, k + kStep));
    r.Edge(r.Find(c, c), r.Find(mid, mid));
    // Avenue B from the centre to the south-east corner.
    for (float k = 0; k < c - 0.01f; k += kStep) r.Edge(r.Find(k, -k), r.Find(k + kStep, -k - kStep));
    r.Edge(r.Find(c, -c), r.Find(mid, -mid));

    // The hill: a road up the middle of each side to a loop round the plateau.
    const float H = hill.height, inset = 18;
    const float mx = (hill.x0 + hill.x1) / 2, mz = (hill.z0 + hill.z1) / 2;
    const float lx0 = hill.x0 + inset, lx1 = hill.x1 - inset, lz0 = hill.z0 + inset, lz1 = hill.z1 - inset;
    struct Ramp {
        int junction;  // where the ramp's street meets the grid, split into a T
        int splitA, splitB;
        P2 foot, top, loop;
    };
    // Each junction lies between two grid nodes, at x = -525 or z = 525, so Node creates it here
    // and the split below works it into the street.
    const Ramp ramps[] = {
        {r.Node(mx, 300), r.Find(-600, 300), r.Find(-450, 300), {mx, hill.z0 - hill.south}, {mx, hill.z0}, {mx, lz0}},
        {r.Node(mx, 750), r.Find(-600, 750), r.Find(-450, 750), {mx, hill.z1 + hill.north}, {mx, hill.z1}, {mx, lz1}},
        {r.Node(-900, mz), r.Find(-900, 450), r.Find(-900, 600), {hill.x0 - hill.west, mz}, {hill.x0, mz}, {lx0, mz}},
        {r.Node(-300, mz), r.Find(-300, 450), r.Find(-300, 600), {hill.x1 + hill.east, mz}, {hill.x1, mz}, {lx1, mz}},
    };
    for (const Ramp& p : ramps) {
        r.Split(p.splitA, p.splitB, p.junction);
        // A P2 holds (x, z), so its y is passed as the node's z and the height goes last.
        const int foot = r.Node(p.foot.x, p.foot.y, 0);
        const int top = r.Node(p.top.x, p.top.y, H);
        r.Edge(p.junction, foot);
        r.Edge(foot, top);
        r.Edge(top, r.Node(p.loop.x, p.loop.y, H));
    }
    const P2 loop[] = {{lx0, lz0}, {mx, lz0}, {lx1, lz0}, {lx1, mz}, {lx1, lz1}, {mx, lz1}, {lx0, lz1}, {lx0, mz}};
    for (size_t i = 0; i < std::size(loop); ++i) {
        const P2 a = loop[i], b = loop[(i + 1) % std::size(loop)];
        // Node finds the four side middles that the ramps already created, which is what joins the
        // loop to them.
        r.Edge(r.Node(a.x, a.y, H), r.Node(b.x, b.y, H));
    }
    return r;
}

}  // namespace citygen
