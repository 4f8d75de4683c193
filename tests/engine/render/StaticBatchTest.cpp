/*
 * Merges static renderers into batches and checks the resulting vertices, indices, keys and bounds
 * directly, without drawing. The fixture collects each renderer it creates, and the tests pass
 * that list to the builder with a cell size of 64. Renderers may share a batch when they differ
 * only in colour, because colour is moved into the vertices, while other differences in look,
 * shadows, layer or cell keep them apart. The last test uses instantiated templates instead of the
 * fixture's list.
 */
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/StaticBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace eng;
using render::BuildStaticBatches;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class StaticBatchTest : public ::testing::Test {
protected:
    MeshRenderer* Add(const Vec3& pos, Color c, const Vec3& scale = Vec3(1)) {
        Object* o = world.CreateObject("Block");
        o->transform().SetPosition(pos);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->color = c;
        r->isStatic = true;
        all.push_back(r);
        return r;
    }

    World world;
    // In the order of adding, which the tests rely on when they index into a batch. The pointers
    // do not own the renderers; the world does.
    std::vector<const MeshRenderer*> all;
};

TEST_F(StaticBatchTest, ColoursMergeIntoVertexColoursInWorldSpace) {
    for (int i = 0; i < 6; ++i) Add({i * 3.0f, 0, 0}, i % 2 ? kBlue : kRed);
    // One box of another size and place, so that transforms must be applied to the vertices and
    // not left to the draw.
    Add({20, 5, 0}, kRed, Vec3(2));
    const auto batches = BuildStaticBatches(all, 64);
    ASSERT_EQ(batches.size(), 1u);
    const render::StaticBatch& b = batches[0];
    EXPECT_EQ(b.key.material.color, Color{}) << "the colour lives in the vertices";
    EXPECT_EQ(b.rendererCount, 7u);
    // A box has 4 vertices for each of its 6 faces, so 24, and two triangles per face, so 36
    // indices.
    ASSERT_EQ(b.vertices.size(), 7u * 24u);
    EXPECT_EQ(b.indices.size(), 7u * 36u);
    for (uint32_t i : b.indices) ASSERT_LT(i, b.vertices.size());
    EXPECT_EQ(b.vertices[0].color, glm::u8vec4(255, 0, 0, 255));
    // Vertex 24 is the first of the second renderer, which is blue.
    EXPECT_EQ(b.vertices[24].color, glm::u8vec4(0, 0, 255, 255));
    // Scale 2 gives a half size of 1, so the box reaches from (19, 4, -1) to (21, 6, 1). The
    // minimum x and y come from the first unit box at the origin.
    EXPECT_EQ(b.bounds.max, Vec3(21, 6, 1)) << "the scaled box at (20, 5, 0)";
    EXPECT_EQ(b.bounds.min, Vec3(-0.5f, -0.5f, -1));
}

// A mesh's own vertex colours are multiplied by the renderer's as far as their alpha says
// (paint 1, trim 0), as the shader does for a renderer drawn on its own.
TEST_F(StaticBatchTest, MeshColoursTimesRendererColourByTheirTint) {
    render::Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    m.indices = {0, 2, 1, 1, 2, 3};
    // Alpha here is the strength of the tint, not opacity. At 0.5, a renderer red of 0.5 counts as
    // 0.75, which packs to 191. The second vertex is fully tinted: 0.5 times 0.5 is 0.25, or 64.
    m.colors = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 0, 0, 0}, {1, 1, 1, 0.5f}};
    ASSERT_TRUE(render::MeshLibrary::Register("test/coloured", m));
    Add({0, 0, 0}, {0.5f, 1, 1, 1})->mesh = "test/coloured";
    const auto batches = BuildStaticBatches(all, 64);
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    EXPECT_EQ(v[0].color, glm::u8vec4(128, 255, 255, 255));
    EXPECT_EQ(v[1].color, glm::u8vec4(64, 128, 128, 255));
    EXPECT_EQ(v[2].color, glm::u8vec4(255, 0, 0, 255)) << "untinted trim keeps its colour";
    EXPECT_EQ(v[3].color, glm::u8vec4(191, 255, 255, 255)) << "half tinted";
}

TEST_F(StaticBatchTest, ShadowFlagsLayersLookAndCellsSplitBatches) {
    Add({0, 0, 0}, kRed);
    Add({1, 0, 0}, kRed)->castShadows = false;
    Add({2, 0, 0}, kRed)->receiveShadows = false;
    Add({3, 0, 0}, kRed)->layer = 5;
    Add({4, 0, 0}, kRed)->emission = {0.5f, 0.5f, 0, 1};
    Add({5, 0, 0}, kRed)->unlit = true;
    Add({100, 0, 0}, kRed);  // the next cell
    Add({0, 0, 1}, kBlue);   // with the first
    // An unknown mesh adds nothing: no batch, and no renderer counted in the first one.
    Add({0, 0, 0}, kRed)->mesh = "NoSuchMesh";
    const auto batches = BuildStaticBatches(all, 64);
    // The plain red box and the blue one share a batch, five boxes differ in one property each,
    // and one lies in the next cell, since 100 / 64 is between 1 and 2.
    ASSERT_EQ(batches.size(), 7u);
    EXPECT_EQ(batches[0].rendererCount, 2u);
    EXPECT_EQ(batches[6].key.cellX, 1);
}

// The renderer uploads the batches a cell at a time: built per StaticBatchCell group they
// must be the batches built all at once (no batch spans two cells), whatever the offsets.
TEST_F(StaticBatchTest, BuiltCellByCellTheBatchesAreTheSame) {
    // A mesh far off its object's origin: the cell goes by where the mesh is.
    render::Mesh off;
    off.positions = {{40, 0, 0}, {60, 0, 0}, {40, 0, 20}, {60, 0, 20}};
    off.indices = {0, 2, 1, 1, 2, 3};
    ASSERT_TRUE(render::MeshLibrary::Register("test/offCentre", off));
    for (int i = 0; i < 40; ++i) {
        // Scattered but repeatable positions on both sides of zero. For i = 10, x is 70 - 150 =
        // -80 and z is 10 - 130 = -120.
        const float x = static_cast<float>(i * 37 % 300) - 150, z = static_cast<float>(i * 53 % 260) - 130;
        MeshRenderer* r = Add({x, 0, z}, i % 3 ? kRed : kBlue, Vec3(1 + (i % 4) * 6.0f, 1, 1));
        r->castShadows = i % 5 != 0;
        if (i % 3 == 0) r->mesh = "test/offCentre";
        // Replaces the scale given above, so mirrored renderers are part of the comparison too.
        if (i % 7 == 0) r->object()->transform().SetLocalScale({-1, 1, 1});
    }
    // This pair lies just either side of the cell borders at x = 64 and z = 0.
    Add({63.9f, 0, -0.1f}, kRed);
    Add({64.1f, 0, 0.1f}, kRed);
    const auto whole = BuildStaticBatches(all, 64);
    std::map<int64_t, std::vector<const MeshRenderer*>> cells;
    for (const MeshRenderer* r : all) cells[render::StaticBatchCell(*r, 64)].push_back(r);
    size_t count = 0;
    for (const auto& [cell, renderers] : cells)
        for (const render::StaticBatch& b : BuildStaticBatches(renderers, 64)) {
            ++count;
            // cellX fills the upper 32 bits and cellZ the lower. The unsigned cast stops a
            // negative cellZ from spreading its sign into the upper half: -1 becomes FFFFFFFF in
            // the lower half alone.
            EXPECT_EQ((static_cast<int64_t>(b.key.cellX) << 32) ^ static_cast<uint32_t>(b.key.cellZ), cell);
            // Matched by key, since building by cell yields the batches in another order.
            const auto same = std::find_if(whole.begin(), whole.end(), [&](const render::StaticBatch& w) { return w.key == b.key; });
            ASSERT_NE(same, whole.end());
            EXPECT_EQ(same->rendererCount, b.rendererCount);
            EXPECT_EQ(same->vertices.size(), b.vertices.size());
        }
    EXPECT_EQ(count, whole.size());
    // Makes sure the renderers really were spread over several cells; with one cell the comparison
    // would prove nothing.
    EXPECT_GT(cells.size(), 4u);
}

TEST_F(StaticBatchTest, MirroredRenderersStayOutwardFacing) {
    // A negative scale on one axis reverses the winding of every triangle, so the builder has to
    // turn the index order back.
    Add({0, 0, 0}, kRed, {-1, 1, 1});
    const auto batches = BuildStaticBatches(all, 64);
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    const auto& idx = batches[0].indices;
    for (size_t t = 0; t < idx.size(); t += 3) {
        // The cross product of two edges gives the side the winding faces. It must agree with the
        // stored normal, or back-face culling would hide the outside.
        const Vec3 face = glm::cross(v[idx[t + 1]].position - v[idx[t]].position, v[idx[t + 2]].position - v[idx[t]].position);
        EXPECT_GT(glm::dot(face, v[idx[t]].normal), 0) << "triangle " << t / 3;
    }
}

// Copies of one template each get their own material: painting one leaves the others.
TEST(MaterialInstances, CopiesOfATemplateArePaintedIndependently) {
    RegisterRenderTypes();
    World world;
    Object* proto = world.CreatePrototype("Truck");
    // The renderer sits on a child of the template, so each copy must bring its own child along.
    auto* body = world.CreatePrototype("Body", proto)->AddComponent<MeshRenderer>();
    body->color = kRed;
    body->emission = {0.2f, 0.2f, 0, 1};
    body->isStatic = true;

    Object* a = world.Instantiate(proto);
    Object* b = world.Instantiate(proto);
    auto* ra = a->FindChild("Body")->GetComponent<MeshRenderer>();
    auto* rb = b->FindChild("Body")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(rb->emission, body->emission) << "copied from the template";
    // Both the other copy and the template are checked afterwards, as either could share the
    // changed colour.
    ra->SetColor(kBlue);
    EXPECT_EQ(ra->color, kBlue);
    EXPECT_EQ(rb->color, kRed);
    EXPECT_EQ(body->color, kRed);

    // Both still share a batch, each in its own colour.
    const auto batches = BuildStaticBatches({ra, rb}, 64);
    ASSERT_EQ(batches.size(), 1u);
    // The renderers go in as ra, rb, so the first vertex belongs to the blue copy and the last to
    // the red one.
    EXPECT_EQ(batches[0].vertices.front().color, render::PackColor(kBlue));
    EXPECT_EQ(batches[0].vertices.back().color, render::PackColor(kRed));
}

}  // namespace
