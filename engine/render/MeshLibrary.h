#pragma once
// Meshes by name, shared by every renderer that names them. The primitives "Box",
// "Plane", "Quad", "Cylinder", "Cone", "Sphere" and "Wedge" are always there; models built
// in code are added with Register. A mesh is never changed once registered: registering
// a name again replaces it, and renderers pick the new one up.
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng::render {

class MeshLibrary {
public:
    // Null for an unknown name.
    static std::shared_ptr<const Mesh> Find(std::string_view name);
    // Adds or replaces `name`. Missing normals and uvs are filled in. False, with the
    // reason in `error`, when the mesh's arrays do not fit together.
    static bool Register(const std::string& name, Mesh mesh, std::string* error = nullptr);
    // Registers `mesh` under a name made of `prefix` and what it holds, unless a mesh of
    // that name is there already, and returns the name: equal meshes built by many objects
    // (blocks, cars of one template) share one, and a reload finds it.
    static std::string Share(std::string_view prefix, Mesh mesh);
    // Bumped by every Register: cached lookups compare it to know they are current.
    static uint64_t version();
    static std::vector<std::string> Names();
};

}  // namespace eng::render
