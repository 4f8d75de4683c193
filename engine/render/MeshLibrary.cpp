/*
 * Holds the meshes by name in one table for the whole process, filled with the primitives on first
 * use. Register checks and finishes a mesh before publishing it as const, then raises the version
 * so that cached lookups are repeated. Share derives the name from the content and registers only
 * names not yet present. The table has no lock.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/render/Primitives.h"

#include <bit>
#include <cstdio>
#include <map>

namespace eng::render {

namespace {

struct Library {
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes;
    uint64_t version = 1;

    Library() {
        // Fills the table directly: Register would call Get() again while the library is still
        // being constructed.
        auto add = [this](const char* name, Mesh m) {
            m.Finish();
            meshes.emplace(name, std::make_shared<const Mesh>(std::move(m)));
        };
        add("Box", MakeBox());
        add("Plane", MakePlane());
        add("Quad", MakeQuad());
        add("Cylinder", MakeCylinder());
        add("Cone", MakeCone());
        add("Sphere", MakeSphere());
        add("Wedge", MakeWedge());
    }
};

Library& Get() {
    static Library lib;
    return lib;
}

}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) {
    auto& m = Get().meshes;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

bool MeshLibrary::Register(const std::string& name, Mesh mesh, std::string* error) {
    std::string problem = name.empty() ? "a mesh needs a name" : mesh.Validate();
    if (!problem.empty()) {
        if (error) *error = "mesh \"" + name + "\": " + problem;
        return false;
    }
    mesh.Finish();
    Library& lib = Get();
    // Whoever holds the old pointer keeps the old mesh alive; only new lookups see this one.
    lib.meshes[name] = std::make_shared<const Mesh>(std::move(mesh));
    ++lib.version;
    return true;
}

std::string MeshLibrary::Share(std::string_view prefix, Mesh mesh) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](uint32_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // Hashes the exact bits, so the smallest difference gives another name, and 0.0 differs from
    // -0.0.
    auto mixf = [&mix](float f) { mix(std::bit_cast<uint32_t>(f)); };
    for (const Vec3& p : mesh.positions) mixf(p.x), mixf(p.y), mixf(p.z);
    for (const Vec3& n : mesh.normals) mixf(n.x), mixf(n.y), mixf(n.z);
    for (const Color& c : mesh.colors) mixf(c.r), mixf(c.g), mixf(c.b), mixf(c.a);
    for (uint32_t i : mesh.indices) mix(i);
    // Room for the slash, 16 hex digits and the terminator: 18 characters.
    char hex[20];
    std::snprintf(hex, sizeof(hex), "/%016llx", static_cast<unsigned long long>(h));
    std::string name = std::string(prefix) + hex;
    if (!Find(name)) Register(name, std::move(mesh));
    return name;
}

uint64_t MeshLibrary::version() { return Get().version; }

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> out;
    for (auto& [n, m] : Get().meshes) out.push_back(n);
    return out;
}

}  // namespace eng::render
