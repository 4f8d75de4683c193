/*
 * Builds city blocks from JSON and checks the meshes, colliders and lamp glows they turn into.
 * Make fills a CityBlock by reflection and adopts it into the world, after which the tests read
 * its renderers or cast rays at its colliders without stepping first. The glows hang under a
 * separate lights object, whose active state decides whether they show. Blocks stand at x = 100,
 * so a local x in the JSON becomes x + 100 in the rays. Meshes live in a shared library that is
 * keyed so that equal blocks use the same ones.
 */
#include "game/world/CityBlock.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Halo.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/CityTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// These match colours in the JSON below, which gives three components; the alpha of 1 is filled in
// on reading.
constexpr Color kRed{0.8f, 0.2f, 0.2f, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

// One block 100 m along +x: a solid building of three floors, a lamp, a tree, a
// decorative (not solid) box and a slab given clockwise.
constexpr const char* kBlock = R"({
    "parts": [
      { "mesh": "Box", "position": [0, 5, 0], "size": [10, 10, 10], "color": [0.8, 0.2, 0.2], "floors": 3 },
      { "mesh": "Box", "position": [30, 5, 0], "size": [4, 10, 4], "color": [0.8, 0.2, 0.2], "solid": false },
      { "mesh": "Wedge", "position": [0, 11, 0], "rotation": [0, 90, 0], "size": [10, 2, 10], "color": [0.5, 0.5, 0.5] } ],
    "surfaces": [
      { "points": [[50, 0.15, 0], [50, 0.15, 10], [60, 0.15, 10], [60, 0.15, 0]], "color": [0.2, 0.6, 0.2], "depth": 0.15 } ],
    "lamps": [ { "position": [-20, 0, 0], "yaw": 90 } ],
    "trees": [ { "position": [-40, 0, 0], "height": 10 } ] })";

class CityBlockTest : public ::testing::Test {
protected:
    // The types must be registered before Make looks up CityBlock by name. The lights object
    // starts inactive, as it would be by day.
    void SetUp() override {
        RegisterGameCityTypes();
        lights_ = world_.CreateObject("StreetLights");
        lights_->SetActive(false);
    }

    // The order matters: position, fields and lights are all set on the prototype before Adopt,
    // because the finished block is expected as soon as this returns.
    CityBlock* Make(const char* json, const std::string& name = "Block", bool withLights = true) {
        Object* o = world_.CreatePrototype(name);
        o->transform().SetPosition({100, 0, 0});
        auto* b = o->AddComponent<CityBlock>();
        ReadFields(FindTypeInfo("CityBlock")->fields, b, Json::parse(json), nullptr, "CityBlock");
        if (withLights) b->lights = lights_;
        world_.Adopt({o});
        return b;
    }
    // The rays are 100 m long and the tests start them at a height of 50, so they reach well below
    // the ground.
    bool Down(const Vec3& from, RaycastHit& hit) { return physics_.Raycast(from, {0, -1, 0}, 100, hit); }

    World world_;
    PhysicsWorld physics_{world_};
    Object* lights_ = nullptr;
};

// The tests rely on the order: shadow casters first, then the low slab, then the see-through
// things. A kind with nothing in it gets no renderer, so a smaller block has fewer entries.
std::vector<MeshRenderer*> Renderers(const CityBlock* b) {
    std::vector<MeshRenderer*> out;
    b->object()->GetComponents(out);
    return out;
}

// The block's looks in three vertex-coloured renderers (what casts shadows, the low slab,
// and the trees and posts a follow camera sees through), what is solid in two colliders
// (the thin things on the see-through layer, which the cameras pass through).
TEST_F(CityBlockTest, ThreeVertexColouredRenderersAndTwoCollidersForAllThatIsSolid) {
    const CityBlock* b = Make(kBlock);
    const std::vector<MeshRenderer*> renderers = Renderers(b);
    ASSERT_EQ(renderers.size(), 3u) << "what casts shadows, the low slab, the lamp and the tree";
    for (const MeshRenderer* r : renderers) {
        EXPECT_TRUE(r->isStatic);
        EXPECT_EQ(r->color, Color{}) << "the colours are in the vertices";
        // Searching backwards from position 0 can match nowhere but at the very start, so this is
        // a prefix test.
        EXPECT_EQ(r->mesh.rfind("city/", 0), 0u) << r->mesh;
        EXPECT_TRUE(render::MeshLibrary::Find(r->mesh)) << r->mesh;
    }
    EXPECT_TRUE(renderers[0]->castShadows && !renderers[0]->seeThrough);
    EXPECT_TRUE(!renderers[1]->castShadows && !renderers[1]->seeThrough);
    EXPECT_TRUE(renderers[2]->castShadows && renderers[2]->seeThrough);
    const render::Mesh& casters = *renderers[0]->sharedMesh();
    ASSERT_EQ(casters.colors.size(), casters.positions.size());
    // The first part in the JSON is red, so the first vertex of the merged mesh is too.
    EXPECT_EQ(casters.colors[0], kRed);
    const render::Mesh& slab = *renderers[1]->sharedMesh();
    ASSERT_EQ(slab.colors.size(), slab.positions.size());
    EXPECT_EQ(slab.colors[0], (Color{0.2f, 0.6f, 0.2f, 1}));
    // Two red boxes, three bands of four window sides, the wedge.
    EXPECT_GT(casters.triangleCount(), 48u);
    // Two triangles for the four-cornered top and two for each of the four sides; the underside is
    // left out.
    EXPECT_EQ(slab.triangleCount(), 2u + 8u);
    // Bounds are local to the block. The building starts at x = -5, so a limit of -15 shows that
    // none of it slipped into this mesh, while the lamp at -20 still has room for its arm.
    EXPECT_LT(renderers[2]->sharedMesh()->bounds.max.x, -15) << "only the lamp and the tree";

    std::vector<MeshCollider*> colliders;
    b->object()->GetComponents(colliders);
    ASSERT_EQ(colliders.size(), 2u) << "what is solid, and the lamp's post and the trunk";
    EXPECT_EQ(colliders[0]->layer(), 0);
    EXPECT_EQ(colliders[1]->layer(), kSeeThroughLayer);
    // Points are in world space: 130 is the decorative box at local 30, 155 the slab, 80 the lamp
    // at -20 and 60 the tree at -40. The tree is 10 m tall, but its trunk ends at 4.
    struct Probe {
        Vec3 from;
        bool hits;
        float height;
    } probes[] = {
        {{130, 50, 0}, false, 0},     // the decorative box does not collide
        {{155, 50, 5}, true, 0.15f},  // the slab's top, though it was given clockwise
        {{80, 50, 0}, true, CityBlock::kLampHeight},
        {{60, 50, 0}, true, 4},  // the trunk; the crown lets things through
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.from.x);
        RaycastHit hit;
        ASSERT_EQ(Down(p.from, hit), p.hits);
        if (p.hits) {
            EXPECT_NEAR(hit.point.y, p.height, 1e-3f);
            // The colliders sit on the block's own object, so a hit on any of these things reports
            // the block.
            EXPECT_EQ(hit.object(), b->object());
        }
    }
    RaycastHit roof;
    ASSERT_TRUE(Down({100, 50, 0}, roof));
    EXPECT_GE(roof.point.y, 10 - 1e-3f);  // on the wedge roof, which sits on the building
    RaycastHit side;
    // The ray runs at 0.07 m, within the slab's thickness of 0.15, and so meets its edge at local
    // x = 50.
    ASSERT_TRUE(physics_.Raycast({145, 0.07f, 5}, {1, 0, 0}, 10, side));
    EXPECT_NEAR(side.point.x, 150, 1e-3f);
    RaycastHit wall;  // the windows stand out of the wall but do not collide
    // The wall is at 100 - 5 = 95. A window that collided would stop the ray earlier, by more than
    // the tolerance.
    ASSERT_TRUE(physics_.Raycast({85, 5.2f, 3}, {1, 0, 0}, 30, wall));
    EXPECT_NEAR(wall.point.x, 95, 1e-3f);
}

TEST_F(CityBlockTest, LampsGlowUnderTheLightsObjectOnlyWhileItIsShown) {
    const CityBlock* b = Make(kBlock);
    // One child per block, named after it, with one halo below it for each lamp; this block has a
    // single lamp.
    ASSERT_EQ(lights_->children().size(), 1u);
    Object* glow = lights_->children()[0];
    EXPECT_EQ(glow->name(), "Block");
    ASSERT_EQ(glow->children().size(), 1u);
    Halo* halo = glow->children()[0]->GetComponent<Halo>();
    ASSERT_TRUE(halo);
    const Vec3 head = b->transform().TransformPoint(CityBlock::LampHead(b->lamps[0]));
    EXPECT_LT(glm::distance(halo->transform().position(), head), 0.5f);
    // The lamp stands at local x = -20, so at 80 in the world, and its head is the arm's length
    // further on.
    EXPECT_NEAR(head.x, 80 + CityBlock::kLampReach, 1e-3f);  // heading 90: the arm reaches along +x
    EXPECT_NEAR(head.z, 0, 1e-3f);
    EXPECT_FALSE(halo->isActiveAndEnabled());
    MeshRenderer* plate = glow->GetComponent<MeshRenderer>();
    ASSERT_TRUE(plate);
    EXPECT_TRUE(plate->unlit);
    EXPECT_FALSE(plate->isStatic);  // switched every dusk: it must not rebuild the batches

    lights_->SetActive(true);
    EXPECT_TRUE(halo->isActiveAndEnabled());

    // The glow is a child of the lights object and not of the block, so it does not go with the
    // block's hierarchy; the block has to take it away itself.
    world_.Destroy(b->object());
    world_.Step(0.02f);
    EXPECT_TRUE(lights_->children().empty());
}

TEST_F(CityBlockTest, WithoutLightsTheLampsStayDark) {
    Make(kBlock, "Dark", false);
    EXPECT_TRUE(lights_->children().empty());
}

TEST_F(CityBlockTest, TheSameBlockAgainReusesItsMeshes) {
    const CityBlock* first = Make(kBlock, "First");
    // The library's version would change if the second block added a mesh. The two blocks have
    // different names, so sharing goes by content.
    const uint64_t version = render::MeshLibrary::version();
    const CityBlock* again = Make(kBlock, "Again");
    EXPECT_EQ(render::MeshLibrary::version(), version);
    const auto a = Renderers(first), b = Renderers(again);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->mesh, b[i]->mesh);
}

TEST_F(CityBlockTest, BadEntriesAreLoggedAndTheRestIsBuilt) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so the previous one is put back as soon as the
    // block is built, before the list goes out of scope.
    const LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    const CityBlock* b = Make(R"({
        "parts": [ { "mesh": "Boxx" }, { "mesh": "Box", "color": [0.5, 0.5, 0.5] } ],
        "surfaces": [ { "points": [[0, 0, 0], [1, 0, 0]] }, { "points": [[0, 0, 0], [1, 0, 0], [2, 0, 0]] } ] })",
                              "Faulty");
    SetLogSink(previous);
    // Comparing the whole list also fixes the order, parts before surfaces, and rules out further
    // messages. Surface 1 has enough points, but they lie on one line along x and so enclose
    // nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "CityBlock on \"Faulty\": part 0 names no mesh \"Boxx\"",
                         "CityBlock on \"Faulty\": surface 0 needs at least 3 points, has 2",
                         "CityBlock on \"Faulty\": surface 1 has no area",
                     }));
    // The one valid box is left: no surface and no lamp or tree remains to need a second or third
    // renderer.
    ASSERT_EQ(Renderers(b).size(), 1u);
    EXPECT_EQ(Renderers(b)[0]->sharedMesh()->colors.front(), kGrey);
}

}  // namespace
