#include "game/world/CityBlock.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Halo.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>

using eng::Color;
using eng::Mat4;
using eng::Vec3;
namespace render = eng::render;

// Triangles of a collider, in the block's coordinates.
struct CityBlockTriangles {
    std::vector<Vec3> vertices;
    std::vector<int32_t> indices;
};

namespace {

constexpr Color kPostColor{0.30f, 0.32f, 0.34f, 1};
constexpr Color kGlowColor{1.0f, 0.88f, 0.66f, 1};
constexpr Color kWindowColor{0.33f, 0.39f, 0.46f, 1};
constexpr Color kTrunkColor{0.40f, 0.28f, 0.18f, 1};
constexpr Color kCrownColors[] = {{0.24f, 0.47f, 0.22f, 1}, {0.31f, 0.54f, 0.24f, 1}};
// Window bands stand this far out of the walls, and fill this share of a floor's height.
constexpr float kWindowDepth = 0.08f;
constexpr float kWindowShare = 0.3f;
constexpr float kHaloSize = 3.2f;
// Low slabs and flat surfaces cast no shadow worth a draw into the shadow map.
constexpr float kShadowingDepth = 0.5f;

Mat4 Placement(const Vec3& position, const eng::Quat& rotation, const Vec3& size) {
    return glm::translate(Mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), size);
}

Mat4 Placement(const Vec3& position, float yaw, const Vec3& size) {
    return Placement(position, eng::math::Euler(0, yaw, 0), size);
}

// The merged geometry of one block: one vertex-coloured mesh for what casts shadows, one
// for what does not and one for the trees and posts a follow camera sees through; one
// collider for all that is solid, and one for the thin things the camera passes through.
class Builder {
public:
    struct Group {
        bool castShadows;
        bool seeThrough;
        render::Mesh mesh;
    };

    // `collider` is the shape that collides (often the drawn one), or null.
    void AddMesh(const render::Mesh& drawn, const render::Mesh* collider, const Mat4& model, const Color& color,
                 bool castShadows, bool seeThrough = false) {
        GroupFor(castShadows, seeThrough).mesh.Append(drawn, model, color);
        if (!collider) return;
        CityBlockTriangles& out = seeThrough ? thinCollider : solidCollider;
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        const auto cbase = static_cast<int32_t>(out.vertices.size());
        for (const Vec3& p : collider->positions) out.vertices.push_back(Vec3(model * eng::Vec4(p, 1)));
        for (size_t t = 0; t + 2 < collider->indices.size(); t += 3) {
            const auto a = static_cast<int32_t>(collider->indices[t]), b = static_cast<int32_t>(collider->indices[t + 1]),
                       c = static_cast<int32_t>(collider->indices[t + 2]);
            out.indices.insert(out.indices.end(), {cbase + a, cbase + (mirrored ? c : b), cbase + (mirrored ? b : c)});
        }
    }

    // A convex polygon facing up, raised into a slab when it has a depth. False when it
    // has no area.
    bool AddPolygon(std::vector<Vec3> points, float depth, const Color& color, bool solid) {
        Vec3 area(0);
        for (size_t i = 1; i + 1 < points.size(); ++i) area += glm::cross(points[i] - points[0], points[i + 1] - points[0]);
        if (glm::length(area) < 1e-6f) return false;
        if (area.y < 0) {
            std::reverse(points.begin(), points.end());
            area = -area;
        }
        const Vec3 up = glm::normalize(area);
        render::Mesh& out = GroupFor(depth >= kShadowingDepth, false).mesh;
        Vec3 centre(0);
        for (const Vec3& p : points) centre += p;
        centre /= static_cast<float>(points.size());
        auto triangle = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& facing) {
            const bool flip = glm::dot(glm::cross(b - a, c - a), facing) < 0;
            const Vec3& second = flip ? c : b;
            const Vec3& third = flip ? b : c;
            const auto base = static_cast<uint32_t>(out.positions.size());
            out.positions.insert(out.positions.end(), {a, second, third});
            out.normals.insert(out.normals.end(), {facing, facing, facing});
            out.colors.insert(out.colors.end(), {color, color, color});
            out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
            if (!solid) return;
            const auto cbase = static_cast<int32_t>(solidCollider.vertices.size());
            solidCollider.vertices.insert(solidCollider.vertices.end(), {a, second, third});
            solidCollider.indices.insert(solidCollider.indices.end(), {cbase, cbase + 1, cbase + 2});
        };
        for (size_t i = 1; i + 1 < points.size(); ++i) triangle(points[0], points[i], points[i + 1], up);
        if (depth > 0) {
            const Vec3 down(0, -depth, 0);
            for (size_t i = 0; i < points.size(); ++i) {
                const Vec3& a = points[i];
                const Vec3& b = points[(i + 1) % points.size()];
                Vec3 outward = glm::normalize(Vec3(b.z - a.z, 0, a.x - b.x));
                if (glm::dot(outward, (a + b) * 0.5f - centre) < 0) outward = -outward;
                triangle(a, b, b + down, outward);
                triangle(a, b + down, a + down, outward);
            }
        }
        return true;
    }

    std::vector<Group> groups;
    CityBlockTriangles solidCollider;
    CityBlockTriangles thinCollider;

private:
    Group& GroupFor(bool castShadows, bool seeThrough) {
        for (Group& g : groups)
            if (g.castShadows == castShadows && g.seeThrough == seeThrough) return g;
        groups.push_back({castShadows, seeThrough, {}});
        return groups.back();
    }
};

// The four sides of the unit box, for bands of windows round a building.
const render::Mesh& Sides() {
    static const render::Mesh sides = [] {
        const render::Mesh& box = *render::MeshLibrary::Find("Box");
        render::Mesh m;
        m.positions = box.positions;
        m.normals = box.normals;
        for (size_t t = 0; t + 2 < box.indices.size(); t += 3)
            if (std::abs(box.normals[box.indices[t]].y) < 0.5f)
                m.indices.insert(m.indices.end(), box.indices.begin() + t, box.indices.begin() + t + 3);
        return m;
    }();
    return sides;
}

}  // namespace

// The names of a block's merged meshes and its solid triangles (the thin ones apart). Built
// once per run for each distinct block; a reloaded city finds it.
struct CityBlockBuild {
    struct Look {
        std::string mesh;
        bool castShadows;
        bool seeThrough;
    };
    std::vector<Look> meshes;
    CityBlockTriangles solid;
    CityBlockTriangles thin;  // trunks and posts, on the see-through layer
    std::string glowMesh;     // the lit plates under the lamp heads
};

namespace {

// Two independent 64-bit hashes of a block's lists: equal keys mean equal blocks.
class BlockKey {
public:
    void Add(uint32_t w) {
        a_ = (a_ ^ w) * 0x100000001b3ull;
        b_ += w;
        b_ ^= b_ >> 29;
        b_ *= 0xbf58476d1ce4e5b9ull;
    }
    void Add(float f) { Add(std::bit_cast<uint32_t>(f)); }
    void Add(const Vec3& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(const std::string& s) {
        Add(static_cast<uint32_t>(s.size()));
        for (char ch : s) Add(static_cast<uint32_t>(static_cast<unsigned char>(ch)));
    }
    std::pair<uint64_t, uint64_t> key() const { return {a_, b_}; }

private:
    uint64_t a_ = 0xcbf29ce484222325ull;
    uint64_t b_ = 0x243f6a8885a308d3ull;
};

struct BlockKeyHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
        return static_cast<size_t>(k.first ^ (k.second * 0x9e3779b97f4a7c15ull));
    }
};

std::unordered_map<std::pair<uint64_t, uint64_t>, std::shared_ptr<const CityBlockBuild>, BlockKeyHash>& BuiltBlocks() {
    static std::unordered_map<std::pair<uint64_t, uint64_t>, std::shared_ptr<const CityBlockBuild>, BlockKeyHash> blocks;
    return blocks;
}

}  // namespace

std::shared_ptr<const CityBlockBuild> CityBlock::Build() const {
    BlockKey k;
    k.Add(static_cast<uint32_t>(parts.size()));
    for (const CityPart& p : parts) {
        k.Add(p.mesh), k.Add(p.position), k.Add(p.size), k.Add(p.color);
        k.Add(p.rotation.x), k.Add(p.rotation.y), k.Add(p.rotation.z), k.Add(p.rotation.w);
        k.Add(static_cast<uint32_t>(p.solid)), k.Add(static_cast<uint32_t>(p.floors));
    }
    k.Add(static_cast<uint32_t>(surfaces.size()));
    for (const CitySurface& s : surfaces) {
        k.Add(static_cast<uint32_t>(s.points.size()));
        for (const Vec3& p : s.points) k.Add(p);
        k.Add(s.color), k.Add(s.depth), k.Add(static_cast<uint32_t>(s.solid));
    }
    k.Add(static_cast<uint32_t>(lamps.size()));
    for (const CityLamp& l : lamps) k.Add(l.position), k.Add(l.yaw);
    k.Add(static_cast<uint32_t>(trees.size()));
    for (const CityTree& t : trees) k.Add(t.position), k.Add(t.height);
    std::shared_ptr<const CityBlockBuild>& cached = BuiltBlocks()[k.key()];
    if (cached) return cached;

    const auto box = render::MeshLibrary::Find("Box");
    const auto cylinder = render::MeshLibrary::Find("Cylinder");
    const auto cone = render::MeshLibrary::Find("Cone");
    const std::string where = "CityBlock on \"" + object()->Path() + "\": ";
    bool faulty = false;
    Builder b;

    for (size_t i = 0; i < parts.size(); ++i) {
        const CityPart& p = parts[i];
        const auto mesh = render::MeshLibrary::Find(p.mesh);
        if (!mesh) {
            eng::LogError(where + "part " + std::to_string(i) + " names no mesh \"" + p.mesh + "\"");
            faulty = true;
            continue;
        }
        b.AddMesh(*mesh, p.solid ? mesh.get() : nullptr, Placement(p.position, p.rotation, p.size), p.color, true);
        const float storey = p.size.y / static_cast<float>(std::max(p.floors, 1));
        for (int32_t f = 0; f < p.floors; ++f) {
            const Vec3 at = p.position + p.rotation * Vec3(0, -p.size.y / 2 + storey * (static_cast<float>(f) + 0.55f), 0);
            const Vec3 size{p.size.x + 2 * kWindowDepth, storey * kWindowShare, p.size.z + 2 * kWindowDepth};
            b.AddMesh(Sides(), nullptr, Placement(at, p.rotation, size), kWindowColor, true);
        }
    }
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const CitySurface& s = surfaces[i];
        if (s.points.size() < 3) {
            eng::LogError(where + "surface " + std::to_string(i) + " needs at least 3 points, has " +
                          std::to_string(s.points.size()));
            faulty = true;
            continue;
        }
        if (!b.AddPolygon(s.points, s.depth, s.color, s.solid)) {
            eng::LogError(where + "surface " + std::to_string(i) + " has no area");
            faulty = true;
        }
    }
    // Posts and trees: a follow camera passes through them, the renderer seeing through.
    for (const CityLamp& l : lamps) {
        const Vec3 reach = eng::math::Euler(0, l.yaw, 0) * eng::math::kForward;
        const Vec3 head = LampHead(l);
        b.AddMesh(*box, box.get(), Placement(l.position + Vec3(0, kLampHeight / 2, 0), l.yaw, {0.22f, kLampHeight, 0.22f}),
                  kPostColor, true, true);
        b.AddMesh(
            *box, nullptr,
            Placement(l.position + reach * (kLampReach / 2) + Vec3(0, kLampHeight - 0.05f, 0), l.yaw, {0.1f, 0.1f, kLampReach}),
            kPostColor, true, true);
        b.AddMesh(*box, nullptr, Placement(head, l.yaw, {0.45f, 0.2f, 0.9f}), kPostColor, true, true);
    }
    for (size_t i = 0; i < trees.size(); ++i) {
        const CityTree& t = trees[i];
        const float h = t.height;
        const float trunk = eng::math::Clamp(0.05f * h, 0.25f, 0.7f);
        // A box stands in for the trunk in the collider: as good to hit, far fewer triangles.
        b.AddMesh(*cylinder, box.get(), Placement(t.position + Vec3(0, 0.2f * h, 0), 0, {trunk, 0.4f * h, trunk}), kTrunkColor,
                  true, true);
        b.AddMesh(*cone, nullptr, Placement(t.position + Vec3(0, 0.62f * h, 0), 0, {0.55f * h, 0.76f * h, 0.55f * h}),
                  kCrownColors[i % std::size(kCrownColors)], true, true);
    }

    auto built = std::make_shared<CityBlockBuild>();
    for (Builder::Group& g : b.groups)
        built->meshes.push_back({render::MeshLibrary::Share("city", std::move(g.mesh)), g.castShadows, g.seeThrough});
    built->solid = std::move(b.solidCollider);
    built->thin = std::move(b.thinCollider);
    if (!lamps.empty()) {
        Builder glow;
        // A lit plate just under each head: seen from the street below.
        for (const CityLamp& l : lamps)
            glow.AddMesh(*box, nullptr, Placement(LampHead(l) - Vec3(0, 0.11f, 0), l.yaw, {0.38f, 0.04f, 0.8f}), kGlowColor,
                         false);
        built->glowMesh = render::MeshLibrary::Share("city", std::move(glow.groups.front().mesh));
    }
    // A faulty block is built afresh each time, so its errors are told for each copy.
    if (faulty) {
        BuiltBlocks().erase(k.key());
        return built;
    }
    cached = built;
    return cached;
}

void CityBlock::OnCreate() {
    const std::shared_ptr<const CityBlockBuild> b = Build();
    for (const CityBlockBuild::Look& look : b->meshes) {
        auto* r = object()->AddComponent<eng::MeshRenderer>();
        r->mesh = look.mesh;
        r->castShadows = look.castShadows;
        r->seeThrough = look.seeThrough;
        r->isStatic = true;
        built_.emplace_back(r);
    }
    for (const CityBlockTriangles* t : {&b->solid, &b->thin}) {
        if (t->indices.empty()) continue;
        auto* c = object()->AddComponent<eng::MeshCollider>();
        if (t == &b->thin) c->SetLayer(eng::kSeeThroughLayer);
        c->SetMesh(t->vertices, t->indices);
        built_.emplace_back(c);
    }
    if (lights && !lamps.empty()) BuildGlow(b->glowMesh);
}

Vec3 CityBlock::LampHead(const CityLamp& lamp) {
    const Vec3 reach = eng::math::Euler(0, lamp.yaw, 0) * eng::math::kForward;
    return lamp.position + reach * kLampReach + Vec3(0, kLampHeight - 0.15f, 0);
}

void CityBlock::BuildGlow(const std::string& mesh) {
    // Its own object under the lights, placed like the block so the heads keep their
    // block coordinates; not static, as night and day switch it.
    eng::Object* glow = world().CreateObject(object()->name(), lights.get());
    glow->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    glow_ = glow;
    auto* r = glow->AddComponent<eng::MeshRenderer>();
    r->mesh = mesh;
    r->unlit = true;
    r->castShadows = false;
    for (size_t i = 0; i < lamps.size(); ++i) {
        eng::Object* h = world().CreateObject("Halo" + std::to_string(i), glow);
        h->transform().SetLocalPosition(LampHead(lamps[i]) - Vec3(0, 0.3f, 0));
        h->AddComponent<eng::Halo>()->size = kHaloSize;
        // A pool of light on the street below; the renderer takes the few nearest the camera.
        auto* pool = h->AddComponent<eng::Light>();
        pool->type = eng::LightType::Point;
        pool->color = {1.0f, 0.82f, 0.55f, 1};
        pool->intensity = 1.1f;
        pool->range = 15;
        pool->shadows = eng::LightShadows::None;
    }
}

void CityBlock::OnDestroy() {
    for (auto& c : built_) world().Destroy(c.get());
    built_.clear();
    world().Destroy(glow_.get());
}
