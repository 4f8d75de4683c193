/*
 * Turns a collider's vertex and index lists into Bullet triangle shapes and shares them through
 * one process-wide map. BuildShape checks the indices, then FindOrAdd hashes scale and triangles
 * to find an entry or add one without a tree, and BuildTree completes it. PrebuildShapes runs the
 * same steps for many colliders and spreads only the tree building over threads. The map has no
 * lock, so its lookups stay on the calling thread. ReleaseUnusedShapes later drops entries that
 * the map alone still owns.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletConvert.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_map>

namespace eng {

namespace {

struct BuiltMesh {
    btTriangleMesh triangles;
    // Declared after `triangles` so that it is destroyed first, while the data it points into
    // still exists.
    std::unique_ptr<btBvhTriangleMeshShape> shape;  // reads `triangles`
};

// Two independent 64-bit hashes of the scaled triangles: equal keys mean equal meshes.
struct MeshKey {
    uint64_t a, b;
    bool operator==(const MeshKey&) const = default;
};
struct MeshKeyHash {
    // Picks the bucket only; equality still compares both halves of the key.
    size_t operator()(const MeshKey& k) const { return static_cast<size_t>(k.a ^ (k.b * 0x9e3779b97f4a7c15ull)); }
};

class MeshKeyBuilder {
public:
    void Add(uint32_t word) {
        a_ = (a_ ^ word) * 0x100000001b3ull;  // FNV-1a on words
        b_ += word;
        b_ ^= b_ >> 29;
        b_ *= 0xbf58476d1ce4e5b9ull;  // a multiply-xorshift mix
    }
    // Hashes the exact bits, so 0.0f and -0.0f give different keys. That costs a second build,
    // never a wrong match.
    void Add(float f) {
        uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        Add(w);
    }
    MeshKey key() const { return {a_, b_}; }

private:
    uint64_t a_ = 0xcbf29ce484222325ull;
    uint64_t b_ = 0x243f6a8885a308d3ull;
};

std::unordered_map<MeshKey, std::shared_ptr<BuiltMesh>, MeshKeyHash>& BuiltMeshes() {
    static std::unordered_map<MeshKey, std::shared_ptr<BuiltMesh>, MeshKeyHash> meshes;
    return meshes;
}

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// Indices are not checked here; a bad one shows when BuildShape runs and leaves the whole mesh
// empty.
void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::AddBox(const Vec3& center, const Vec3& size, const Quat& rotation) {
    // Corners already present keep their numbers; the new box's indices start after them.
    const auto base = static_cast<int32_t>(vertices_.size());
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    std::array<Vec3, 8> local;
    for (int i = 0; i < 8; ++i)
        local[i] = Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
    for (const Vec3& p : local) vertices_.push_back(center + rotation * p);
    for (int axis = 0; axis < 3; ++axis) {
        // The bits of the two axes that span the face: for axis 1 (y), u is 4 (z) and v is 1 (x).
        const int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            const int on = side ? 1 << axis : 0;
            const int quad[4] = {on, on | u, on | u | v, on | v};  // around the face
            Vec3 outward(0);
            outward[axis] = side ? 1.0f : -1.0f;
            // The corner order gives a normal along +axis on both sides, so one side needs
            // turning. For a positive size, the +x face is 1, 3, 7, 5 and stays, while the -x face
            // 0, 2, 6, 4 is flipped to 0, 6, 2 and 0, 4, 6. Multiplying by `size` keeps the test
            // right when a negative size mirrors the corners.
            const bool flip = glm::dot(glm::cross(local[quad[1]] - local[quad[0]], local[quad[2]] - local[quad[0]]), outward * size) < 0;
            const int tris[2][3] = {{quad[0], quad[1], quad[2]}, {quad[0], quad[2], quad[3]}};
            for (const auto& t : tris) {
                indices_.push_back(base + t[0]);
                indices_.push_back(base + (flip ? t[2] : t[1]));
                indices_.push_back(base + (flip ? t[1] : t[2]));
            }
        }
    }
    ShapeChanged();
}

namespace {

// The built mesh for these triangles at this scale, with its triangles added but its tree
// not built yet when it is new (`fresh`).
std::shared_ptr<BuiltMesh>& FindOrAdd(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices, const Vec3& scale,
                                 bool& fresh) {
    // The scale and the unscaled corners are hashed separately. Callers must have checked the
    // indices, since nothing here does.
    MeshKeyBuilder k;
    k.Add(scale.x), k.Add(scale.y), k.Add(scale.z);
    k.Add(static_cast<uint32_t>(indices.size()));
    for (int32_t i : indices) {
        const Vec3& v = vertices[static_cast<size_t>(i)];
        k.Add(v.x), k.Add(v.y), k.Add(v.z);
    }
    // Inserts a null pointer for a new key. References into an unordered_map survive rehashing, so
    // the returned one stays good while other meshes are added.
    std::shared_ptr<BuiltMesh>& built = BuiltMeshes()[k.key()];
    fresh = !built;
    if (fresh) {
        built = std::make_shared<BuiltMesh>();
        for (size_t i = 0; i < indices.size(); i += 3)
            built->triangles.addTriangle(bt::ToBt(vertices[indices[i]] * scale), bt::ToBt(vertices[indices[i + 1]] * scale),
                                         bt::ToBt(vertices[indices[i + 2]] * scale));
    }
    return built;
}

// The shape keeps a pointer to `m.triangles`, so the BuiltMesh must stay where it is; make_shared
// gives it a fixed address.
void BuildTree(BuiltMesh& m) { m.shape = std::make_unique<btBvhTriangleMeshShape>(&m.triangles, true); }

bool Buildable(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices) {
    if (indices.empty() || indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(),
                       [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < vertices.size(); });
}

}  // namespace

void MeshCollider::PrebuildShapes(const std::vector<MeshCollider*>& colliders) {
    std::vector<BuiltMesh*> todo;
    for (MeshCollider* c : colliders) {
        if (!Buildable(c->vertices_, c->indices_)) continue;  // BuildShape tells what is wrong
        bool fresh = false;
        // Uses the same scale that PhysicsWorld::Sync hands to BuildShape, so the later lookup
        // finds this entry. A second collider with an equal mesh gets fresh = false, which keeps
        // any tree from being queued twice.
        std::shared_ptr<BuiltMesh>& built = FindOrAdd(c->vertices_, c->indices_, c->transform().lossyScale(), fresh);
        if (fresh) todo.push_back(built.get());
    }
    // Each tree is built from its own triangles alone: the same tree whichever thread builds it.
    const size_t workers = std::min<size_t>({todo.size() / 8, std::max(1u, std::thread::hardware_concurrency()), 4});
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to one thread, so no two threads touch the same
        // BuiltMesh.
        for (size_t i = next++; i < todo.size(); i = next++) BuildTree(*todo[i]);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too.
    for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}

std::shared_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) {
    const auto where = [this] { return "MeshCollider on \"" + object()->Path() + "\": "; };
    // Repeats the tests of Buildable one by one so that the log can name the first bad index.
    if (indices_.size() % 3 != 0) {
        LogError(where() + std::to_string(indices_.size()) + " indices do not make whole triangles; the mesh is left empty");
        return std::make_unique<btEmptyShape>();
    }
    for (size_t i = 0; i < indices_.size(); ++i) {
        if (indices_[i] < 0 || static_cast<size_t>(indices_[i]) >= vertices_.size()) {
            LogError(where() + "index " + std::to_string(indices_[i]) + " at " + std::to_string(i) + " is outside the " +
                     std::to_string(vertices_.size()) + " vertices; the mesh is left empty");
            return std::make_unique<btEmptyShape>();
        }
    }
    // A collider without triangles is valid and gets the empty shape without an error.
    if (indices_.empty()) return std::make_unique<btEmptyShape>();
    bool fresh = false;
    std::shared_ptr<BuiltMesh>& built = FindOrAdd(vertices_, indices_, scale, fresh);
    // Already set when PrebuildShapes or another collider built this mesh.
    if (!built->shape) BuildTree(*built);
    // The collider's shape keeps the whole built mesh alive.
    return std::shared_ptr<btCollisionShape>(built, built->shape.get());
}

void MeshCollider::ReleaseUnusedShapes() {
    // A count of 1 is the map's own reference; shapes returned by BuildShape share the same count
    // and so keep their entry.
    std::erase_if(BuiltMeshes(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

// Includes entries that no collider uses any more, until ReleaseUnusedShapes runs.
size_t MeshCollider::sharedShapeCount() { return BuiltMeshes().size(); }

// The volume of the scaled bounding box, not of the mesh itself. A box of 2 x 1 x 3 at scale (-1,
// 2, 1) gives 2 * 2 * 3 = 12; taking min and max after scaling keeps mirrored sizes positive. A
// flat mesh gives 0.
float MeshCollider::Volume(const Vec3& scale) const {
    if (vertices_.empty()) return 0;
    Vec3 lo = vertices_.front() * scale, hi = lo;
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    const Vec3 d = hi - lo;
    return d.x * d.y * d.z;
}

}  // namespace eng
