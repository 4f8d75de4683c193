#pragma once
// A static triangle mesh (roads, buildings, ramps). Triangles are one-sided for casts: a
// ray hits triangle (a, b, c) only from the side that cross(b - a, c - a) points to.
//
// Built meshes (the triangles and their bounding-volume tree) are shared by every mesh
// collider with the same triangles at the same scale, and kept for the whole run: a scene
// loaded again finds its meshes built. Meshes no collider uses are released when a scene
// has been set up (ReleaseUnusedShapes).
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace eng {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int32_t>& indices() const { return indices_; }
    // Three indices per triangle.
    void SetMesh(std::vector<Vec3> vertices, std::vector<int32_t> indices);
    // Appends a closed box with outward faces (local coordinates of the collider).
    void AddBox(const Vec3& center, const Vec3& size, const Quat& rotation = math::Identity());

    // Builds the meshes of these colliders that are not built yet, several at a time on
    // worker threads, so that their shapes are then found built (a first load of the city).
    static void PrebuildShapes(const std::vector<MeshCollider*>& colliders);
    // Drops the built meshes that no collider holds now.
    static void ReleaseUnusedShapes();
    // Built meshes held for reuse.
    static size_t sharedShapeCount();

protected:
    std::shared_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
    float Volume(const Vec3& scale) const override;
    bool concave() const override { return true; }

private:
    friend void RegisterPhysicsTypes();
    std::vector<Vec3> vertices_;
    std::vector<int32_t> indices_;
};

}  // namespace eng
