/*
 * Checks a graph of two-way roads, answers nearest-point and connectivity queries on it, and turns
 * routes into points along the right-hand lane. FindRoute snaps both ends to their nearest edges,
 * searches along the centre lines with A*, and hands the resulting line to LanePath. LanePath
 * shifts it half a lane to the right, rounds the bends with Corner and fills the stretches between
 * with Straight. Later divisions by edge length rely on the constructor having rejected edges
 * without length.
 */
#include "engine/paths/RoadNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Longest straight run a corner curve may take from each of its roads.
constexpr float kMaxCornerTangent = 12;
constexpr float kCornerStepDegrees = 15;

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }
// Right of a level unit direction (y up, z forward, x right).
Vec3 RightOf(const Vec3& d) { return {d.z, 0, -d.x}; }

// One straight piece of a centre line, measured in plan.
struct Segment {
    Vec3 a, b;
    Vec3 dir;    // level unit direction from a to b
    Vec3 right;  // level unit vector to its right
    float planLength = 0;

    // The ends must differ in x or z, because dir divides by the plan length.
    Segment(const Vec3& from, const Vec3& to) : a(from), b(to) {
        const Vec3 d = Flat(to - from);
        planLength = glm::length(d);
        dir = d / planLength;
        right = RightOf(dir);
    }
    // Height of the road surface under `p`, which lies beside this segment.
    float HeightAt(const Vec3& p) const {
        // Progress is measured in plan along the segment, so a sideways offset does not change the
        // height. Halfway along a road rising from y = 0 to y = 4 gives 2; points beyond an end
        // take that end's height.
        const float t = math::Clamp01(glm::dot(Flat(p - a), dir) / planLength);
        return a.y + (b.y - a.y) * t;
    }
};

// The lane's way round the corner between `in` and `out` (which meet at `in.b`), first
// point to last. Lane lines offset to the right meet at a mitre point; the curve is a
// quadratic arc that leaves the incoming lane before it and joins the outgoing lane after,
// cut no closer to the inner kerbs than the clearance.
std::vector<Vec3> Corner(const Segment& in, const Segment& out, float laneOffset, float kerbOffset) {
    const Vec3& node = in.b;
    const float cosTurn = math::Clamp(glm::dot(in.dir, out.dir), -1.0f, 1.0f);
    const float side = in.dir.z * out.dir.x - in.dir.x * out.dir.z;  // > 0: a right turn
    const float turn = std::atan2(std::abs(side), cosTurn);
    // Handled first because the mitre divides by 1 + cosTurn, which reaches 0 at 180 degrees.
    if (turn > 150 * math::kDeg2Rad) {
        // Turning back: round the node's far side from one lane to the other.
        return {node + in.right * laneOffset, node + in.dir * laneOffset, node + out.right * laneOffset};
    }
    // Lies laneOffset to the right of both roads. For a right turn from +z to +x with laneOffset
    // 1.75, the rights are (1, 0, 0) and (0, 0, -1) and cosTurn is 0, so the mitre is the node
    // plus (1.75, 0, -1.75).
    const Vec3 mitre = node + (in.right + out.right) * (laneOffset / (1 + cosTurn));
    if (turn < 2 * math::kDeg2Rad) return {mitre};

    // The curve's middle comes (tangent / 2) sin(turn / 2) off the mitre towards the inner
    // kerb corner; there it must stay the clearance away from both kerbs.
    const float laneToKerb = side > 0 ? kerbOffset - laneOffset : kerbOffset + laneOffset;
    // Moving d towards the inner corner brings the curve d cos(turn / 2) nearer to each kerb. With
    // the d given above that is (tangent / 4) sin(turn), solved here for tangent. The sine is not
    // 0, as nearly straight and nearly reversed turns have already returned.
    const float kerbLimit = 4 * (laneToKerb - RoadNetwork::kKerbClearance) / std::sin(turn);
    // The 0.45 shares leave part of a road to the corner at its other end. The floor of 0.1 keeps
    // the curve from collapsing or running backwards when the kerb limit is tiny or negative.
    const float tangent =
        std::max(0.1f, std::min({kMaxCornerTangent, kerbLimit, 0.45f * in.planLength, 0.45f * out.planLength}));
    Vec3 a = mitre - in.dir * tangent;
    // The mitre has the node's height, so on a slope the curve's ends must be moved onto their own
    // roads.
    a.y = in.HeightAt(a);
    Vec3 b = mitre + out.dir * tangent;
    b.y = out.HeightAt(b);
    // A 40 degree turn gives ceil(40 / 15) = 3 steps and so 4 points.
    const int steps = std::max(2, static_cast<int>(std::ceil(turn * math::kRad2Deg / kCornerStepDegrees)));
    std::vector<Vec3> points;
    points.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        points.push_back(a * ((1 - t) * (1 - t)) + mitre * (2 * (1 - t) * t) + b * (t * t));
    }
    return points;
}

// Appends the points between the last point of `out` and `to` (and `to` itself when asked),
// no further apart than the spacing.
void Straight(std::vector<Vec3>& out, const Vec3& to, bool includeEnd) {
    // Needs a non-empty out. The copy matters, because push_back may move the storage back()
    // refers to.
    const Vec3 from = out.back();
    const int pieces = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / RoadNetwork::kPointSpacing)));
    for (int k = 1; k < pieces; ++k) out.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(pieces)));
    if (includeEnd) out.push_back(to);
}

std::string EdgeName(size_t e, const RoadEdge& edge) {
    return "road edge " + std::to_string(e) + " (node " + std::to_string(edge.from) + " to node " + std::to_string(edge.to) +
           ")";
}

}  // namespace

RoadNetwork::RoadNetwork(std::vector<Vec3> nodes, std::vector<RoadEdge> edges, float laneWidth, float roadWidth)
    : nodes_(std::move(nodes)), edges_(std::move(edges)), laneWidth_(laneWidth), roadWidth_(roadWidth) {
    // Negated comparisons also reject NaN widths. Lanes of 3.5 need a road at least 7 wide.
    if (!(laneWidth_ > 0) || !(roadWidth_ >= 2 * laneWidth_))
        throw std::invalid_argument("two lanes of " + std::to_string(laneWidth_) + " m do not fit a road " +
                                    std::to_string(roadWidth_) + " m wide");
    adjacency_.resize(nodes_.size());
    lengths_.reserve(edges_.size());
    for (size_t e = 0; e < edges_.size(); ++e) {
        const RoadEdge& edge = edges_[e];
        const auto count = static_cast<int32_t>(nodes_.size());
        if (edge.from < 0 || edge.from >= count || edge.to < 0 || edge.to >= count)
            throw std::invalid_argument(EdgeName(e, edge) + " names a node that does not exist; there are " +
                                        std::to_string(count) + " nodes");
        if (edge.from == edge.to) throw std::invalid_argument(EdgeName(e, edge) + " leads back to its own node");
        // Tested in plan, so nodes directly above one another are rejected too: the lanes between
        // them would have no direction. The stored length does include the climb.
        const float planLength = glm::length(Flat(node(edge.to) - node(edge.from)));
        if (planLength < 0.01f) throw std::invalid_argument(EdgeName(e, edge) + " joins two nodes at the same place");
        lengths_.push_back(glm::distance(node(edge.from), node(edge.to)));
        // Listed at both ends, which lets searches travel the road either way.
        adjacency_[static_cast<size_t>(edge.from)].push_back(static_cast<int>(e));
        adjacency_[static_cast<size_t>(edge.to)].push_back(static_cast<int>(e));
    }
}

int RoadNetwork::NearestNode(const Vec3& p) const {
    int best = -1;
    float bestSq = kInf;
    for (int i = 0; i < nodeCount(); ++i) {
        const Vec3 d = node(i) - p;
        const float dSq = glm::dot(d, d);
        if (dSq < bestSq) {
            bestSq = dSq;
            best = i;
        }
    }
    return best;
}

RoadLocation RoadNetwork::NearestPoint(const Vec3& p) const {
    RoadLocation best;
    float bestSq = kInf;
    for (int e = 0; e < edgeCount(); ++e) {
        const Vec3& a = node(edge(e).from);
        const Vec3 ab = node(edge(e).to) - a;
        const float t = math::Clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab));
        const Vec3 q = a + ab * t;
        const float dSq = glm::dot(p - q, p - q);
        if (dSq < bestSq) {
            bestSq = dSq;
            best = {e, t * edgeLength(e), q, 0};
        }
    }
    // Without an edge bestSq is still infinite, so that case gets 0.
    best.distance = best.edge < 0 ? 0.0f : std::sqrt(bestSq);
    return best;
}

Vec3 RoadNetwork::PointOnEdge(int e, float along) const {
    const Vec3& a = node(edge(e).from);
    return a + (node(edge(e).to) - a) * math::Clamp01(along / edgeLength(e));
}

// Right of the direction of travel, hence the opposite side when heading for the from node. On an
// edge from (0, 0, 0) to (150, 0, 0) with lanes 3.5 wide, z is -1.75 one way and 1.75 the other.
Vec3 RoadNetwork::LanePoint(int e, float along, bool towardsTo) const {
    const Segment s(node(edge(e).from), node(edge(e).to));
    return PointOnEdge(e, along) + s.right * (towardsTo ? laneWidth_ / 2 : -laneWidth_ / 2);
}

bool RoadNetwork::Connected() const {
    if (nodes_.empty()) return true;
    std::vector<bool> seen(nodes_.size(), false);
    std::vector<int> stack{0};
    seen[0] = true;
    size_t reached = 1;
    while (!stack.empty()) {
        const int u = stack.back();
        stack.pop_back();
        for (int e : edgesAt(u)) {
            const int v = edge(e).from == u ? edge(e).to : edge(e).from;
            if (!seen[static_cast<size_t>(v)]) {
                // Marked when pushed, so a node reached by several roads is counted once.
                seen[static_cast<size_t>(v)] = true;
                ++reached;
                stack.push_back(v);
            }
        }
    }
    return reached == nodes_.size();
}

RoadRoute RoadNetwork::FindRoute(const Vec3& from, const Vec3& to) const {
    RoadRoute route;
    if (edges_.empty()) return route;
    const RoadLocation start = NearestPoint(from), goal = NearestPoint(to);
    // Two extra search nodes stand for the start and goal points on their edges.
    const int n = nodeCount(), startId = n, goalId = n + 1;
    auto position = [&](int v) { return v == startId ? start.point : v == goalId ? goal.point : node(v); };
    const RoadEdge& startEdge = edge(start.edge);
    const RoadEdge& goalEdge = edge(goal.edge);
    const float startLength = edgeLength(start.edge), goalLength = edgeLength(goal.edge);

    std::vector<float> cost(static_cast<size_t>(n) + 2, kInf);
    std::vector<int> previous(static_cast<size_t>(n) + 2, -1);
    std::vector<bool> done(static_cast<size_t>(n) + 2, false);
    using Entry = std::pair<float, int>;  // estimated total, search node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // A cheaper way to v adds a second queue entry; the outdated one is dropped by the done test
    // when it surfaces. The straight-line estimate never exceeds the road still to go, so the goal
    // is first popped with its lowest cost.
    auto relax = [&](int u, int v, float step) {
        const float c = cost[static_cast<size_t>(u)] + step;
        if (c < cost[static_cast<size_t>(v)]) {
            cost[static_cast<size_t>(v)] = c;
            previous[static_cast<size_t>(v)] = u;
            open.emplace(c + glm::distance(position(v), goal.point), v);
        }
    };
    cost[static_cast<size_t>(startId)] = 0;
    open.emplace(glm::distance(start.point, goal.point), startId);
    while (!open.empty()) {
        const int u = open.top().second;
        open.pop();
        if (u == goalId) break;
        if (done[static_cast<size_t>(u)]) continue;
        done[static_cast<size_t>(u)] = true;
        if (u == startId) {
            // Starting 40 along an edge 150 long costs 40 to its from node and 110 to its to node.
            // A goal on the same edge also gets a direct link, as no node need lie between them.
            relax(u, startEdge.from, start.along);
            relax(u, startEdge.to, startLength - start.along);
            if (start.edge == goal.edge) relax(u, goalId, std::abs(goal.along - start.along));
            continue;
        }
        for (int e : edgesAt(u)) relax(u, edge(e).from == u ? edge(e).to : edge(e).from, edgeLength(e));
        if (u == goalEdge.from) relax(u, goalId, goal.along);
        if (u == goalEdge.to) relax(u, goalId, goalLength - goal.along);
    }
    if (previous[static_cast<size_t>(goalId)] < 0) return route;

    // Walks back from the goal, hence the reversal. The list stays empty when the way runs
    // directly along one edge.
    for (int v = previous[static_cast<size_t>(goalId)]; v != startId; v = previous[static_cast<size_t>(v)])
        route.nodes.push_back(v);
    std::reverse(route.nodes.begin(), route.nodes.end());
    std::vector<Vec3> centre{start.point};
    for (int v : route.nodes) centre.push_back(node(v));
    centre.push_back(goal.point);
    route.points = LanePath(std::move(centre), false);
    // Measured on the lane points, so it can differ from the search cost, which follows the centre
    // lines.
    for (size_t i = 1; i < route.points.size(); ++i) route.length += glm::distance(route.points[i - 1], route.points[i]);
    route.found = true;
    return route;
}

std::vector<Vec3> RoadNetwork::LanePath(std::vector<Vec3> centre, bool closed) const {
    // Points at the same place in plan have no direction between them.
    auto samePlace = [](const Vec3& a, const Vec3& b) { return glm::length(Flat(a - b)) < 0.01f; };
    // A start or goal snapped onto a node repeats that node; the duplicate must go before a
    // Segment is built from the pair.
    centre.erase(std::unique(centre.begin(), centre.end(), samePlace), centre.end());
    if (closed && centre.size() > 1 && samePlace(centre.front(), centre.back())) centre.pop_back();
    const size_t n = centre.size();
    if (n < 2) return centre;

    const float laneOffset = laneWidth_ / 2, kerbOffset = roadWidth_ / 2;
    std::vector<Segment> segments;
    const size_t segmentCount = closed ? n : n - 1;
    for (size_t j = 0; j < segmentCount; ++j) segments.emplace_back(centre[j], centre[(j + 1) % n]);

    std::vector<Vec3> out;
    if (closed) {
        // Corner i joins the segment arriving at point i to the one leaving it, the last segment
        // arriving at point 0. They are built beforehand because each straight needs the start of
        // the next corner.
        std::vector<std::vector<Vec3>> corners;
        for (size_t i = 0; i < n; ++i)
            corners.push_back(Corner(segments[(i + n - 1) % n], segments[i], laneOffset, kerbOffset));
        for (size_t j = 0; j < n; ++j) {
            out.insert(out.end(), corners[j].begin(), corners[j].end());
            // The end is left out: the next corner supplies it, or, after the last corner, the
            // path's own first point.
            Straight(out, corners[(j + 1) % n].front(), false);
        }
        return out;
    }
    out.push_back(centre.front() + segments.front().right * laneOffset);
    for (size_t j = 0; j < segmentCount; ++j) {
        if (j + 1 == segmentCount) {
            Straight(out, centre.back() + segments.back().right * laneOffset, true);
            break;
        }
        const std::vector<Vec3> corner = Corner(segments[j], segments[j + 1], laneOffset, kerbOffset);
        Straight(out, corner.front(), true);
        // Skips the corner's first point, which Straight has just added.
        out.insert(out.end(), corner.begin() + 1, corner.end());
    }
    return out;
}

}  // namespace eng
