/*
 * Checks mesh data without drawing it: the built-in primitives, the library that stores meshes by
 * name, and the merging of several parts into one mesh. Register validates a mesh, fills in what
 * it lacks and stores it; Find returns the shared result, and a MeshRenderer looks its mesh up by
 * name. MeshParts builds on the same library, placing primitives, registering the merged mesh and
 * returning its name. The library is not tied to a World, so a name registered by one test is
 * still there for later ones in the process.
 */
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshParts.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;
using render::Mesh;
using render::MeshLibrary;

namespace {

TEST(Primitives, AreClosedWellWoundAndFitTheUnitCube) {
    struct Case {
        const char* name;
        bool solid;  // closed around the origin (the plane and the quad are flat)
    };
    for (const Case c : {Case{"Box", true}, Case{"Cylinder", true}, Case{"Cone", true}, Case{"Sphere", true},
                         Case{"Wedge", true}, Case{"Plane", false}, Case{"Quad", false}}) {
        SCOPED_TRACE(c.name);
        const auto mesh = MeshLibrary::Find(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Validate(), "");
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        for (const Vec3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(mesh->bounds.min[axis], -0.5f - 1e-5f);
            EXPECT_LE(mesh->bounds.max[axis], 0.5f + 1e-5f);
        }
        const auto& p = mesh->positions;
        const auto& n = mesh->normals;
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], d = mesh->indices[t + 2];
            // The cross product follows the winding order, so its direction is the side the
            // triangle faces. Its length is twice the area, which makes a length near zero a
            // triangle without a surface.
            const Vec3 face = glm::cross(p[b] - p[a], p[d] - p[a]);
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
            // The triangle faces the way its vertex normals say, and (for solids) outwards.
            EXPECT_GT(glm::dot(face, n[a] + n[b] + n[d]), 0) << "triangle " << t / 3;
            if (c.solid) {
                // The origin lies inside a solid, so the sum of the corners points outwards. A
                // face whose plane runs through the origin gives 0, and the small negative limit
                // lets it pass despite rounding.
                EXPECT_GE(glm::dot(face, p[a] + p[b] + p[d]), -1e-5f) << "triangle " << t / 3;
            }
        }
    }
    const auto box = MeshLibrary::Find("Box");
    // A box corner needs a separate normal for each of its three faces, so vertices are not shared
    // between faces: 6 faces with 4 vertices make 24, and with 2 triangles make 12.
    EXPECT_EQ(box->vertexCount(), 24u);
    EXPECT_EQ(box->triangleCount(), 12u);
    EXPECT_EQ(MeshLibrary::Find("Plane")->normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(MeshLibrary::Find("Quad")->normals[0], Vec3(0, 0, -1));
}

// The smallest valid mesh. It has no normals, so Register has to compute them; this winding gives
// (0, 0, -1).
Mesh Triangle() {
    Mesh m;
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    return m;
}

TEST(MeshLibraryTest, RefusesMeshesWhoseArraysDoNotFit) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. Each one breaks a
        // single rule on a fresh triangle, so the message can come from no other fault.
        void (*spoil)(Mesh&);
        const char* message;
    };
    const Case cases[] = {
        {"no vertices", [](Mesh& m) { m.positions.clear(); }, "no vertices"},
        {"short normals", [](Mesh& m) { m.normals = {{0, 0, 1}}; }, "1 normals for 3 positions"},
        {"short uvs", [](Mesh& m) { m.uvs = {{0, 0}, {1, 1}}; }, "2 uvs for 3 positions"},
        {"index count", [](Mesh& m) { m.indices.push_back(0); }, "4 indices"},
        {"index range", [](Mesh& m) { m.indices[2] = 7; }, "index 2 is 7 but there are only 3 vertices"},
    };
    for (const Case& c : cases) {
        Mesh m = Triangle();
        c.spoil(m);
        std::string error;
        EXPECT_FALSE(MeshLibrary::Register("Broken", m, &error)) << c.what;
        EXPECT_NE(error.find("mesh \"Broken\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A refused mesh must leave no entry behind, not even a partial one.
    EXPECT_FALSE(MeshLibrary::Find("Broken"));
}

TEST(MeshLibraryTest, ModelsBuiltInCodeAreSharedAndReplaceable) {
    std::string error;
    ASSERT_TRUE(MeshLibrary::Register("TestTriangle", Triangle(), &error)) << error;
    const auto first = MeshLibrary::Find("TestTriangle");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, MeshLibrary::Find("TestTriangle")) << "one shared mesh";
    ASSERT_EQ(first->normals.size(), 3u);
    EXPECT_NEAR(std::abs(first->normals[0].z), 1, 1e-5f) << "normals computed";
    EXPECT_EQ(first->bounds.max, Vec3(1, 1, 0));

    World world;
    auto* r = world.CreateObject("Model")->AddComponent<MeshRenderer>();
    r->mesh = "TestTriangle";
    EXPECT_EQ(r->sharedMesh(), first);
    Mesh bigger = Triangle();
    // The taller triangle gives the replacement bounds that differ from the first, 3 against 1, so
    // the last check can tell whose data the renderer has.
    bigger.positions[1] = {0, 3, 0};
    ASSERT_TRUE(MeshLibrary::Register("TestTriangle", bigger, &error));
    EXPECT_NE(r->sharedMesh(), first) << "renderers pick up the replacement";
    EXPECT_EQ(r->sharedMesh()->bounds.max.y, 3);
}

TEST(MeshLibraryTest, UnknownMeshNameWarnsOnceAndDrawsNothing) {
    std::vector<std::string> warnings;
    // The sink refers to the local warnings list, so the old one is put back before the first
    // ASSERT; a failed ASSERT returns at once and would leave a dangling sink behind.
    LogSink old = SetLogSink([&](LogLevel l, std::string_view s) {
        if (l == LogLevel::Warning) warnings.emplace_back(s);
    });
    World world;
    auto* r = world.CreateObject("Crate")->AddComponent<MeshRenderer>();
    r->mesh = "Bx";
    EXPECT_FALSE(r->sharedMesh());
    // Asks again on purpose: the second lookup fails too but must not add a second warning.
    EXPECT_FALSE(r->sharedMesh());
    EXPECT_TRUE(r->worldBounds().empty());
    SetLogSink(old);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Crate\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("no mesh named \"Bx\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Box"), std::string::npos) << "lists the known names: " << warnings[0];
}

// A vehicle's rigid parts as one mesh: each primitive placed as a child object would be,
// painted parts marked for the renderer's colour, equal part lists sharing one mesh.
TEST(MeshPartsTest, PartsMergeIntoOneSharedMeshWithThePaintMarked) {
    const Color trim{0, 0, 1, 1};
    // The first part names no mesh and gets the default, a box. Stretched to 2 and moved to x = 2
    // it covers x from 1 to 3. The cylinder, 4 long and turned onto its side, covers -2 to 2, so
    // the merged bounds run from -2 to 3.
    std::vector<MeshPart> parts(2);
    parts[0].position = {2, 0, 0};
    parts[0].scale = {2, 1, 1};
    parts[0].color = trim;
    parts[1].mesh = "Cylinder";
    parts[1].rotation = {0, 0, 90};  // the axis along x, as a wheel's
    parts[1].scale = {1, 4, 1};
    parts[1].paint = true;
    std::string error;
    const std::string name = MeshParts::Build(parts, &error);
    EXPECT_EQ(error, "");
    const auto mesh = MeshLibrary::Find(name);
    ASSERT_TRUE(mesh);
    const size_t boxVertices = MeshLibrary::Find("Box")->vertexCount();
    ASSERT_EQ(mesh->vertexCount(), boxVertices + MeshLibrary::Find("Cylinder")->vertexCount());
    EXPECT_EQ(mesh->Validate(), "");
    EXPECT_NEAR(mesh->bounds.min.x, -2, 1e-4f) << "the cylinder lies along x";
    EXPECT_NEAR(mesh->bounds.max.x, 3, 1e-4f) << "the box moved and stretched";
    EXPECT_NEAR(mesh->bounds.max.y, 0.5f, 1e-4f);
    ASSERT_EQ(mesh->colors.size(), mesh->vertexCount());
    // The vertex alpha is the paint mark and not opacity: trim goes in with alpha 1 and comes out
    // with 0, while painted parts become white with 1. Vertices keep the order of the parts, so
    // front is the box and back the cylinder.
    EXPECT_EQ(mesh->colors.front(), (Color{0, 0, 1, 0})) << "trim keeps its colour";
    EXPECT_EQ(mesh->colors.back(), (Color{1, 1, 1, 1})) << "paint takes the renderer's";

    EXPECT_EQ(MeshParts::Build(parts, nullptr), name) << "equal parts, one mesh";
    // The colour alone must change the name, or two differently trimmed vehicles would share one
    // mesh.
    parts[0].color = {0, 1, 0, 1};
    EXPECT_NE(MeshParts::Build(parts, nullptr), name);

    // A part naming no mesh is left out and named; with no part left there is no mesh.
    parts[1].mesh = "Cylindre";
    const std::string partial = MeshParts::Build(parts, &error);
    EXPECT_NE(error.find("part 1 names no mesh \"Cylindre\""), std::string::npos) << error;
    ASSERT_TRUE(MeshLibrary::Find(partial));
    EXPECT_EQ(MeshLibrary::Find(partial)->vertexCount(), boxVertices);
    // Leaves just the first part, which then gets a bad name too. The result is an empty name
    // rather than an empty mesh.
    parts.resize(1);
    parts[0].mesh = "Bx";
    error.clear();
    EXPECT_EQ(MeshParts::Build(parts, &error), "");
    EXPECT_NE(error.find("Bx"), std::string::npos) << error;

    // On an object, its renderer draws the merged mesh.
    World world;
    Object* o = world.CreateObject("Car");
    // Kept inactive while it is put together, so the part list is filled in before the object
    // comes alive.
    o->SetActive(false);
    auto* r = o->AddComponent<MeshRenderer>();
    o->AddComponent<MeshParts>()->parts = {MeshPart{}, MeshPart{"Sphere", {0, 1, 0}}};
    o->SetActive(true);
    ASSERT_TRUE(r->sharedMesh());
    // The sphere has radius 0.5 and sits at y = 1, so it reaches 1.5; the box alone would stop at
    // 0.5.
    EXPECT_EQ(r->sharedMesh()->bounds.max.y, 1.5f);
}

}  // namespace
