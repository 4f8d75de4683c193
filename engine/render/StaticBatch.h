#pragma once
// Static renderers merged into few draw calls: one batch per shadow flags, layer, grid
// cell and material apart from its colour, with the vertices already in world space and
// each renderer's colour taken into its vertex colours. The cells keep a big city
// cullable while still drawing hundreds of objects of every colour per call.
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <vector>

namespace eng {
class MeshRenderer;
}

namespace eng::render {

// Interleaved as the GPU reads it. `color` is a mesh's vertex colour, times the
// renderer's colour in a batch.
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    glm::u8vec4 color{255, 255, 255, 255};
};

// A colour as a vertex stores it.
glm::u8vec4 PackColor(const Color& c);

struct MaterialKey {
    Color color;
    Color emission;
    bool unlit = false;
    bool transparent = false;
    static MaterialKey Of(const MeshRenderer& r);
    bool operator==(const MaterialKey&) const = default;
};

struct BatchKey {
    MaterialKey material;
    bool castShadows = true;
    bool receiveShadows = true;
    int32_t layer = 0;
    bool seeThrough = false;
    int32_t cellX = 0, cellZ = 0;
    bool operator==(const BatchKey&) const = default;
};

struct StaticBatch {
    BatchKey key;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Aabb bounds = Aabb::Empty();
    size_t rendererCount = 0;
};

// Renderers without a mesh are left out. Batches come in the order their first renderer
// appears, so the same input always gives the same batches.
std::vector<StaticBatch> BuildStaticBatches(const std::vector<const MeshRenderer*>& renderers, float cellSize);
// The grid cell a renderer's batch lies in (no batch spans two cells), as one number.
int64_t StaticBatchCell(const MeshRenderer& r, float cellSize);

// What a static renderer looked like when the batches were built: any difference on a
// later frame means they must be built again.
struct StaticEntry {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    uint64_t transformVersion = 0;
    MaterialKey material;
    bool castShadows = true;
    bool receiveShadows = true;
    int32_t layer = 0;
    bool seeThrough = false;
    static StaticEntry Of(const MeshRenderer& r);
    bool operator==(const StaticEntry&) const = default;
};

}  // namespace eng::render
