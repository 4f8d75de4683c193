/*
 * Checks how objects are spawned from a scene's listed templates, by template, by name and through
 * the operations that scenarios call, and how despawned ones are reused. The fixture writes
 * templates and scenes, then loads the first scene, whose manager becomes the static instance that
 * the static Spawn calls work with. Pooling shows as pointer identity: a despawned object is
 * switched off, and the next spawn of its template returns the same address.
 */
#include "engine/core/TypeRegistry.h"
#include "game/world/SpawnManager.h"
#include "game/world/WorldTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

using eng::Object;
using eng::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Two scenes whose SpawnManager lists the templates "Marker", "CarAI" and a second,
// different template also named "Marker".
class SpawnManagerTest : public SceneTest {
protected:
    // The templates are written before the scene that lists them is loaded. The list order
    // matters: DPMarker comes before Other, which decides what "Marker" means. The two scenes are
    // identical, so changing between them replaces just the manager instance.
    SpawnManagerTest() {
        RegisterGameWorldTypes();
        Write("templates/markers/DPMarker.json", R"({ "object": { "name": "Marker", "children": [ { "name": "Halo" } ] } })");
        Write("templates/markers/Other.json", R"({ "object": { "name": "Marker", "children": [ { "name": "Other" } ] } })");
        Write("templates/traffic/Car.json", R"({ "object": { "name": "CarAI" } })");
        const char* scene = R"({ "objects": [ { "name": "Spawner", "components": [ { "type": "SpawnManager",
            "fields": { "spawnPrefabs": ["@traffic/Car", "@markers/DPMarker", "@markers/Other"] } } ] } ] })";
        Write("scenes/WorldNew.json", scene);
        Write("scenes/WorldNewAgain.json", scene);
        Load("WorldNew");
    }
};

TEST_F(SpawnManagerTest, TheScenesInstanceRegistersItselfAndGoesWithItsScene) {
    SpawnManager* first = SpawnManager::mySpawnManager.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object()->name(), "Spawner");

    Load("WorldNewAgain");
    ASSERT_TRUE(SpawnManager::mySpawnManager);
    // The old pointer is compared but not dereferenced, since its scene has been replaced.
    EXPECT_NE(SpawnManager::mySpawnManager.get(), first);

    WriteMarkerScene("Garage");
    Load("Garage");
    EXPECT_FALSE(SpawnManager::mySpawnManager);
    // With no manager in the scene a spawn returns null and reports one error, unlike an unknown
    // name, which returns null silently.
    EXPECT_EQ(SpawnManager::Spawn("Marker", Vec3(0)), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no SpawnManager"), std::string::npos);
}

TEST_F(SpawnManagerTest, ByTemplateAPooledCopyIsPlacedWithoutParentAndReused) {
    const Object* car = world.LoadResource("traffic/Car");
    Object* a = SpawnManager::Spawn(car, {1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isPrototype());
    EXPECT_EQ(a->parent(), nullptr);
    ExpectNear(a->transform().position(), {1, 2, 3});
    EXPECT_EQ(a->transform().rotation(), eng::math::Identity());

    SpawnManager::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    const eng::Quat turned = eng::math::Euler(0, 90, 0);
    Object* b = SpawnManager::Spawn(car, {4, 0, 0}, turned);
    // The same object comes back, so its old place at {1, 2, 3} and its old rotation have to be
    // overwritten and the object switched on again.
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->activeInHierarchy());
    ExpectNear(b->transform().position(), {4, 0, 0});
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(b->transform().rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(SpawnManagerTest, ByNameTheFirstListedTemplateOfExactlyThatNameIsSpawned) {
    Object* marker = SpawnManager::Spawn("Marker", {0, 0, 5});
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->FindChild("Halo"), nullptr);  // the first "Marker", not the second
    ExpectNear(marker->transform().position(), {0, 0, 5});

    // Names are matched with their case, so "marker" finds nothing.
    EXPECT_EQ(SpawnManager::Spawn("marker", Vec3(0)), nullptr);
    EXPECT_EQ(SpawnManager::Spawn("Nothing", Vec3(0)), nullptr);
    EXPECT_TRUE(errors.empty());

    // Names and templates share one pool.
    SpawnManager::Despawn(marker);
    EXPECT_EQ(SpawnManager::Spawn(world.LoadResource("markers/DPMarker"), Vec3(0)), marker);
}

TEST_F(SpawnManagerTest, ScenarioOperationsSpawnByNameAndDespawnByPath) {
    const auto& reg = eng::TypeRegistry::Get();
    const auto* spawn = reg.FindStaticOperation("SpawnManager.Spawn");
    const auto* despawn = reg.FindStaticOperation("SpawnManager.Despawn");
    ASSERT_TRUE(spawn && despawn);
    // The arguments are name, position and optional Euler angles in degrees. The result is the
    // spawned object's name, or null when no template has the name asked for.
    EXPECT_EQ((*spawn)(eng::Json::array({"CarAI", {1, 0, 2}, {0, 180, 0}})), "CarAI");
    EXPECT_EQ((*spawn)(eng::Json::array({"Bus", {1, 0, 2}})), nullptr);
    // A position with two numbers is malformed input and throws, where an unlisted name does not.
    EXPECT_THROW((*spawn)(eng::Json::array({"CarAI", {1, 0}})), eng::FieldError);
    Object* car = world.Find("CarAI");
    ASSERT_NE(car, nullptr);
    (*despawn)(eng::Json::array({"CarAI"}));
    EXPECT_FALSE(car->activeSelf());
    // Despawn is stricter than Spawn about an unknown name: no object at the path is an error.
    EXPECT_THROW((*despawn)(eng::Json::array({"Bus"})), eng::FieldError);
}

}  // namespace
