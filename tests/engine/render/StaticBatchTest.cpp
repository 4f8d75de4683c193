#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/StaticBatch.h"

#include <gtest/gtest.h>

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
    std::vector<const MeshRenderer*> all;
};

TEST_F(StaticBatchTest, GroupsByMaterialWithVerticesInWorldSpace) {
    for (int i = 0; i < 6; ++i) Add({i * 3.0f, 0, 0}, i % 2 ? kBlue : kRed);
    Add({20, 5, 0}, kRed, Vec3(2));
    const auto batches = BuildStaticBatches(all, 64);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].key.material.color, kRed) << "in order of first appearance";
    EXPECT_EQ(batches[0].rendererCount, 4u);
    EXPECT_EQ(batches[1].rendererCount, 3u);
    EXPECT_EQ(batches[0].vertices.size(), 4u * 24u);
    EXPECT_EQ(batches[0].indices.size(), 4u * 36u);
    EXPECT_EQ(batches[1].indices.size(), 3u * 36u);
    for (uint32_t i : batches[1].indices) ASSERT_LT(i, batches[1].vertices.size());
    EXPECT_EQ(batches[0].bounds.max, Vec3(21, 6, 1)) << "the scaled box at (20, 5, 0)";
    EXPECT_EQ(batches[0].bounds.min, Vec3(-0.5f, -0.5f, -1));
}

TEST_F(StaticBatchTest, ShadowFlagsLayersAndCellsSplitBatches) {
    Add({0, 0, 0}, kRed);
    Add({1, 0, 0}, kRed)->castShadows = false;
    Add({2, 0, 0}, kRed)->receiveShadows = false;
    Add({3, 0, 0}, kRed)->layer = 5;
    Add({100, 0, 0}, kRed);  // the next cell
    Add({0, 0, 1}, kRed);    // with the first
    Add({0, 0, 0}, kRed)->mesh = "NoSuchMesh";
    const auto batches = BuildStaticBatches(all, 64);
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].rendererCount, 2u);
    EXPECT_EQ(batches[4].key.cellX, 1);
}

TEST_F(StaticBatchTest, MirroredRenderersStayOutwardFacing) {
    Add({0, 0, 0}, kRed, {-1, 1, 1});
    const auto batches = BuildStaticBatches(all, 64);
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    const auto& idx = batches[0].indices;
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 face = glm::cross(v[idx[t + 1]].position - v[idx[t]].position, v[idx[t + 2]].position - v[idx[t]].position);
        EXPECT_GT(glm::dot(face, v[idx[t]].normal), 0) << "triangle " << t / 3;
    }
}

// Copies of one template each get their own material: painting one leaves the others.
TEST(MaterialInstances, CopiesOfATemplateArePaintedIndependently) {
    RegisterRenderTypes();
    World world;
    Object* proto = world.CreatePrototype("Truck");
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
    ra->SetColor(kBlue);
    EXPECT_EQ(ra->color, kBlue);
    EXPECT_EQ(rb->color, kRed);
    EXPECT_EQ(body->color, kRed);

    // Equal materials share a batch; the repainted copy now needs its own.
    EXPECT_EQ(BuildStaticBatches({ra, rb}, 64).size(), 2u);
    ra->SetColor(kRed);
    EXPECT_EQ(BuildStaticBatches({ra, rb}, 64).size(), 1u);
}

}  // namespace
