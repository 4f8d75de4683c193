/*
 * Merges the meshes of static renderers into world-space batches and records what they were built
 * from. BuildStaticBatches gives each renderer a BatchKey, finds or starts the batch for it
 * through a hash map, and lets Append bake the mesh in. StaticEntry::Of takes the snapshot that a
 * later frame compares to see whether the batches are stale. StaticBatchCell repeats the cell
 * arithmetic of the build, so the two must change together.
 */
#include "engine/render/StaticBatch.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace eng::render {

namespace {

size_t HashCombine(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// Equal keys must hash equally, so only fields that BatchKey compares may go in here. A field left
// out would merely cost collisions.
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        const std::hash<float> hf;
        size_t h = 0;
        for (float f : {k.material.color.r, k.material.color.g, k.material.color.b, k.material.color.a,
                        k.material.emission.r, k.material.emission.g, k.material.emission.b})
            h = HashCombine(h, hf(f));
        h = HashCombine(h, (k.material.unlit ? 1u : 0u) | (k.material.transparent ? 2u : 0u) |
                               (k.castShadows ? 4u : 0u) | (k.receiveShadows ? 8u : 0u) | (k.seeThrough ? 16u : 0u));
        h = HashCombine(h, std::hash<int32_t>()(k.layer));
        // The unsigned cast stops a negative cellZ from spreading its sign bits over cellX: cells
        // 1 and -1 pack to 0x1FFFFFFFF.
        h = HashCombine(h, std::hash<int64_t>()((static_cast<int64_t>(k.cellX) << 32) ^ static_cast<uint32_t>(k.cellZ)));
        return h;
    }
};

// Needs a normal for every position; uvs and colours may be empty, but otherwise must be as long.
void Append(StaticBatch& batch, const Mesh& mesh, const Mat4& model, const Color& tint) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // A mirroring scale turns the triangles inside out; wind them the other way back.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    // Mesh indices start at 0, so they are shifted past the vertices already in the batch: with
    // 100 there, index 3 becomes 103.
    const auto base = static_cast<uint32_t>(batch.vertices.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vertex v;
        v.position = Vec3(model * Vec4(mesh.positions[i], 1));
        const Vec3 n = normalMatrix * mesh.normals[i];
        const float len = glm::length(n);
        v.normal = len > 0 ? n / len : Vec3(0, 1, 0);
        v.uv = mesh.uvs.empty() ? Vec2(0) : mesh.uvs[i];
        // The renderer's colour goes into the vertex as far as the vertex takes tint.
        const Color c = mesh.colors.empty() ? Color{} : mesh.colors[i];
        // The same mix as the lit shader's vTint. An own value of 0.8 with tint 0.5 gives 0.4 at
        // alpha 1, 0.6 at alpha 0.5 and 0.8 at alpha 0.
        const auto tinted = [&c](float own, float t) { return own * (1 + (t - 1) * c.a); };
        v.color = PackColor({tinted(c.r, tint.r), tinted(c.g, tint.g), tinted(c.b, tint.b), 1});
        batch.vertices.push_back(v);
        batch.bounds.Encapsulate(v.position);
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        batch.indices.insert(batch.indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
}

}  // namespace

// Clamps before scaling, so bright colours stop at 255 instead of wrapping; 0.5 becomes 128.
glm::u8vec4 PackColor(const Color& c) {
    auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

int64_t StaticBatchCell(const MeshRenderer& r, float cellSize) {
    const auto& mesh = r.sharedMesh();
    const Vec3 centre = mesh ? mesh->bounds.Transformed(r.transform().localToWorld()).center() : Vec3(0);
    // Floor, not truncation: with cells of 50, -10 falls in cell -1, where truncation would put it
    // in 0 with +10. The cell size must be above 0.
    const auto x = static_cast<int32_t>(std::floor(centre.x / cellSize)), z = static_cast<int32_t>(std::floor(centre.z / cellSize));
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z);
}

MaterialKey MaterialKey::Of(const MeshRenderer& r) { return {r.color, r.emission, r.unlit, r.transparent}; }

std::vector<StaticBatch> BuildStaticBatches(const std::vector<const MeshRenderer*>& renderers, float cellSize) {
    std::vector<StaticBatch> batches;
    // Holds positions rather than pointers, because growing `batches` may move its elements.
    std::unordered_map<BatchKey, size_t, BatchKeyHash> index;
    for (const MeshRenderer* r : renderers) {
        const auto& mesh = r->sharedMesh();
        if (!mesh) continue;
        const Mat4 model = r->transform().localToWorld();
        const Vec3 centre = mesh->bounds.Transformed(model).center();
        MaterialKey material = MaterialKey::Of(*r);
        // Reset so that renderers differing only in colour share a key.
        material.color = Color{};  // in the vertices
        BatchKey key{material, r->castShadows, r->receiveShadows, r->layer, r->seeThrough,
                     static_cast<int32_t>(std::floor(centre.x / cellSize)),
                     static_cast<int32_t>(std::floor(centre.z / cellSize))};
        auto [it, added] = index.emplace(key, batches.size());
        if (added) {
            batches.emplace_back();
            batches.back().key = key;
        }
        StaticBatch& b = batches[it->second];
        Append(b, *mesh, model, r->color);
        ++b.rendererCount;
    }
    return batches;
}

// Keeps the colour, which the batch key drops, since it is baked into the vertices. The mesh is
// compared by address, so edits inside the same mesh object go unnoticed.
StaticEntry StaticEntry::Of(const MeshRenderer& r) {
    return {&r, r.sharedMesh().get(), r.transform().version(), MaterialKey::Of(r), r.castShadows, r.receiveShadows, r.layer,
            r.seeThrough};
}

}  // namespace eng::render
