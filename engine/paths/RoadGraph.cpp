/*
 * Keeps authored road data and answers world-space queries through a RoadNetwork built in the
 * object's local space. Queries pass through network(), which hashes the data and rebuilds when
 * the hash differs from the last build. Positions are converted to local space on the way in and
 * back to world space on the way out.
 */
#include "engine/paths/RoadGraph.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <stdexcept>

namespace eng {

namespace {

// FNV-1a over raw bytes: the data is plain numbers, so equal data hashes equal.
void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

}  // namespace

// Nothing is checked or rebuilt here; the next call to network() notices the change.
void RoadGraph::SetRoads(std::vector<RoadNode> nodes, std::vector<RoadEdge> edges) {
    nodes_ = std::move(nodes);
    edges_ = std::move(edges);
}

void RoadGraph::SetWidths(float laneWidth, float roadWidth) {
    laneWidth_ = laneWidth;
    roadWidth_ = roadWidth;
}

uint64_t RoadGraph::Fingerprint() const {
    uint64_t h = 14695981039346656037ull;
    for (const RoadNode& n : nodes_) Mix(h, &n.position, sizeof(Vec3));
    for (const RoadEdge& e : edges_) {
        Mix(h, &e.from, sizeof(e.from));
        Mix(h, &e.to, sizeof(e.to));
    }
    // The counts keep the node and edge lists from running into one another in the hash.
    const size_t counts[] = {nodes_.size(), edges_.size()};
    Mix(h, counts, sizeof(counts));
    Mix(h, &laneWidth_, sizeof(laneWidth_));
    Mix(h, &roadWidth_, sizeof(roadWidth_));
    return h;
}

const RoadNetwork& RoadGraph::network() const {
    const uint64_t now = Fingerprint();
    if (built_ && now == builtFrom_) return network_;
    // Set before the build, so bad data is tried and logged once and then stays an empty network
    // until the data changes. A reference returned earlier sees its contents replaced by a
    // rebuild.
    built_ = true;
    builtFrom_ = now;
    std::vector<Vec3> positions;
    positions.reserve(nodes_.size());
    for (const RoadNode& n : nodes_) positions.push_back(n.position);
    try {
        network_ = RoadNetwork(std::move(positions), edges_, laneWidth_, roadWidth_);
    } catch (const std::invalid_argument& e) {
        LogError("RoadGraph on \"" + (object() ? object()->Path() : std::string("?")) + "\": " + e.what());
        network_ = RoadNetwork();
    }
    return network_;
}

int RoadGraph::NearestNode(const Vec3& position) const {
    return network().NearestNode(transform().InverseTransformPoint(position));
}

Vec3 RoadGraph::NodePosition(int node) const { return transform().TransformPoint(network().node(node)); }

RoadLocation RoadGraph::NearestPoint(const Vec3& position) const {
    RoadLocation l = network().NearestPoint(transform().InverseTransformPoint(position));
    if (l.edge >= 0) {
        l.point = transform().TransformPoint(l.point);
        // Measured again in world space, since the object's transform may scale. The along value
        // stays in the graph's own units.
        l.distance = glm::distance(l.point, position);
    }
    return l;
}

RoadRoute RoadGraph::FindRoute(const Vec3& from, const Vec3& to) const {
    const Transform& t = transform();
    RoadRoute r = network().FindRoute(t.InverseTransformPoint(from), t.InverseTransformPoint(to));
    // Summed again from the world points for the same reason: a graph scaled by 2 has routes twice
    // as long.
    r.length = 0;
    for (size_t i = 0; i < r.points.size(); ++i) {
        r.points[i] = t.TransformPoint(r.points[i]);
        if (i > 0) r.length += glm::distance(r.points[i - 1], r.points[i]);
    }
    return r;
}

float RoadGraph::RouteLength(const Vec3& from, const Vec3& to) const {
    const RoadRoute r = FindRoute(from, to);
    // 0 cannot mean failure, because it is the length of a route whose ends fall on the same road
    // point.
    return r.found ? r.length : -1.0f;
}

}  // namespace eng
