/*
 * Builds the basic meshes from corner points, normals and texture coordinates. Each Make function
 * fills a Builder and ends with Done, which works out the bounds and gives the mesh away. Winding
 * is not worked out by hand: the Builder compares each triangle with the direction it should face.
 * Each vertex holds one normal, so a hard edge has separate vertices for its two sides.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <utility>

namespace eng::render {

namespace {

class Builder {
public:
    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh_.positions.size() - 1);
    }
    // Wound so that it faces `facing`, whatever order the corners come in.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& facing) {
        const auto& p = mesh_.positions;
        // The cross product gives the side the corners face as listed. For (0,0,0), (1,0,0),
        // (0,1,0) it is +z, so a `facing` of -z gives -1 and swaps b and c.
        if (glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), facing) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // For convex shapes around the origin, where a face's centre lies on its outer side.
    void Outward(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = mesh_.positions;
        // The sum is three times the face's centre; only its direction matters here.
        Triangle(a, b, c, p[a] + p[b] + p[c]);
    }
    // A flat quad; the corners go round its edge.
    void Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n) {
        const uint32_t a = Vertex(p0, n, {0, 0}), b = Vertex(p1, n, {1, 0});
        const uint32_t c = Vertex(p2, n, {1, 1}), d = Vertex(p3, n, {0, 1});
        Triangle(a, b, c, n);
        Triangle(a, c, d, n);
    }
    void FlatTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& n) {
        Triangle(Vertex(p0, n, {0, 0}), Vertex(p1, n, {1, 0}), Vertex(p2, n, {0, 1}), n);
    }
    // A disc at height y facing `n` (up or down), as a fan.
    void Cap(float y, int segments, const Vec3& n) {
        const uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
        // One vertex more than there are segments: the last lies on the first, so the fan closes
        // without wrapping an index.
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            Vertex({0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int i = 0; i < segments; ++i) Triangle(centre, first + i, first + i + 1, n);
    }
    Mesh Done() {
        mesh_.RecalculateBounds();
        // Moves the mesh out, so a Builder makes one mesh and is then spent.
        return std::move(mesh_);
    }

private:
    Mesh mesh_;
};

// Angle 0 points along +z and a quarter turn along +x.
Vec3 Ring(float angle, float radius, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

}  // namespace

Mesh MakeBox() {
    Builder b;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            // Two axes spanning the face, and the face's outward normal.
            Vec3 n(0), u(0), v(0);
            n[axis] = s;
            // For axis 1 (y), u lies along z and v along x. Both are half an edge long, so c plus
            // or minus each of them reaches the four corners.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            b.Quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return b.Done();
}

Mesh MakePlane() {
    Builder b;
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return b.Done();
}

Mesh MakeQuad() {
    Builder b;
    b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return b.Done();
}

Mesh MakeCylinder(int segments) {
    Builder b;
    // The first and last columns share a place but not a texture coordinate: u is 0 on one and 1
    // on the other, so the seam needs both.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = 2 * math::kPi * u;
        const Vec3 n = Ring(a, 1, 0);
        b.Vertex(Ring(a, 0.5f, -0.5f), n, {u, 0});
        b.Vertex(Ring(a, 0.5f, 0.5f), n, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate bottom and top, so segment 2 uses 4 and 5 on its near edge, 6 and 7
        // on its far one.
        const uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        b.Outward(b0, b1, t1);
        b.Outward(b0, t1, t0);
    }
    // Each cap adds its own rim vertices, because the side's point outwards and the cap's must
    // point up or down.
    b.Cap(0.5f, segments, {0, 1, 0});
    b.Cap(-0.5f, segments, {0, -1, 0});
    return b.Done();
}

Mesh MakeCone(int segments) {
    Builder b;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    auto sideNormal = [](float a) { return glm::normalize(Vec3(std::sin(a), 0.5f, std::cos(a))); };
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float mid = (a0 + a1) * 0.5f;
        const uint32_t p0 = b.Vertex(Ring(a0, 0.5f, -0.5f), sideNormal(a0), {a0 / (2 * math::kPi), 0});
        const uint32_t p1 = b.Vertex(Ring(a1, 0.5f, -0.5f), sideNormal(a1), {a1 / (2 * math::kPi), 0});
        // Each segment has its own apex, with the normal of its middle. One shared vertex could
        // hold just one of these directions.
        const uint32_t apex = b.Vertex({0, 0.5f, 0}, sideNormal(mid), {mid / (2 * math::kPi), 1});
        b.Triangle(p0, p1, apex, sideNormal(mid));
    }
    b.Cap(-0.5f, segments, {0, -1, 0});
    return b.Done();
}

Mesh MakeSphere(int segments, int rings) {
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = math::kPi * v;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = 2 * math::kPi * u;
            const Vec3 n(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
            // v is turned over so that it is 1 at the top pole and 0 at the bottom.
            b.Vertex(n * 0.5f, n, {u, 1 - v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Rows are segments + 1 long, so with 24 segments the vertex below number 30 is number
            // 55.
            const uint32_t a = r * row + s, c = a + row;
            // The rows at the poles collapse to a point: one triangle per cell there.
            if (r != 0) b.Outward(a, a + 1, c);
            if (r != rings - 1) b.Outward(a + 1, c + 1, c);
        }
    return b.Done();
}

Mesh MakeWedge() {
    Builder b;
    const float h = 0.5f;
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    // The slope rises 1 over a run of 1, so its normal leans equally up and forward: about (0,
    // 0.707, -0.707).
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, glm::normalize(Vec3(0, 1, -1)));
    b.FlatTriangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-1, 0, 0});
    b.FlatTriangle({h, -h, -h}, {h, -h, h}, {h, h, h}, {1, 0, 0});
    return b.Done();
}

}  // namespace eng::render
