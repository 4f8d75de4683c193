/*
 * Covers templates in the three ways they are used: as instances written into a scene, as "@"
 * references to the shared prototype, and as the source of a copy made at run time. In each case
 * the template file becomes one cached prototype that does not run, and instances are separate
 * live copies of it. The main concern is where references lead: paths inside a template must land
 * in the same copy, while overrides written by a scene may reach other scene objects. Event lists
 * and object counts then show that nothing ran or was built twice.
 */
#include "ContentFixture.h"

#include <algorithm>

using namespace eng;

namespace contenttest {
namespace {

// A marker whose root and child point at each other.
constexpr const char* kMarker = R"({ "object": { "name": "Marker",
    "components": [ { "type": "Probe", "fields": { "count": 1, "target": "Marker/Light", "beacon": "Marker/Light:Beacon" } } ],
    "children": [ { "name": "Light", "position": [0, 5, 0],
                    "components": [ { "type": "Beacon", "fields": { "id": 9, "link": "Marker" } } ] },
                  { "name": "Spare", "active": false, "tag": "Spare", "scale": [2, 2, 2], "rotation": [0, 0, 90],
                    "components": [ { "type": "Beacon", "enabled": false } ] } ] } })";

TEST_F(ContentTest, TemplateInstancesCopyTheHierarchyWithOverrides) {
    Write("templates/markers/Marker.json", kMarker);
    // A template's own paths begin with its root's name, and they can pass through a nested
    // instance under the name given here, so "Truck/Roof/Light" reaches the Light that came from
    // Marker.
    Write("templates/trucks/Truck.json", R"({ "object": { "name": "Truck",
        "components": [ { "type": "Probe", "fields": { "target": "Truck/Roof/Light" } } ],
        "children": [ { "template": "markers/Marker", "name": "Roof", "position": [0, 2, 0] } ] } })");
    // Override keys are paths relative to the instance: ":Probe" is on its root, "Light:Beacon" on
    // a child from the template and "Extra:Beacon" on a child this scene adds. Override values are
    // scene paths instead, so Goal can target "Start", which is listed after it. References
    // therefore cannot be resolved until all the objects exist.
    Write("scenes/Town.json", R"({ "objects": [
        { "template": "markers/Marker", "name": "Goal", "position": [10, 0, 0], "tag": "Finish",
          "overrides": { ":Probe": { "count": 5, "target": "Start" }, "Light:Beacon": { "id": 42 }, "Extra:Beacon": { "id": 8 } },
          "children": [ { "name": "Extra", "components": [ { "type": "Beacon" } ] } ] },
        { "template": "markers/Marker" },
        { "name": "Start" },
        { "template": "trucks/Truck", "overrides": { "Roof/Light:Beacon": { "link": "Goal/Extra" } } } ] })");

    // The streamed text is evaluated only if the assertion fails, so front() is not called on an
    // empty error list after a good load.
    ASSERT_TRUE(world_.LoadSceneNow("Town")) << LoggedErrors().front();

    Object* goal = world_.Find("Goal");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->tag(), "Finish");
    EXPECT_EQ(goal->transform().position(), (Vec3{10, 0, 0}));
    // Light keeps its local offset of [0, 5, 0] under the moved root: 10 + 0, 0 + 5, 0 + 0.
    EXPECT_EQ(goal->FindChild("Light")->transform().position(), (Vec3{10, 5, 0}));
    auto* goalProbe = goal->GetComponent<Probe>();
    auto* goalLight = goal->FindChild("Light")->GetComponent<Beacon>();
    EXPECT_EQ(goalProbe->count, 5);
    EXPECT_EQ(goalProbe->target.get(), world_.Find("Start"));
    EXPECT_EQ(goalProbe->beacon.get(), goalLight);  // inner references point into the copy
    EXPECT_EQ(goalLight->id, 42);
    // The template wrote this link as "Marker", yet it holds although the instance is now called
    // Goal: renaming a copy does not break its inner paths.
    EXPECT_EQ(goalLight->link.get(), goal);
    EXPECT_EQ(goal->FindChild("Extra")->GetComponent<Beacon>()->id, 8);
    Object* spare = goal->FindChild("Spare");
    EXPECT_FALSE(spare->activeSelf());
    EXPECT_EQ(spare->tag(), "Spare");
    EXPECT_EQ(spare->transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_NEAR(spare->transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(spare->GetComponent<Beacon>()->enabled());

    // Without a name, an instance takes its template's.
    Object* plain = world_.Find("Marker");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<Probe>()->count, 1);
    EXPECT_EQ(plain->GetComponent<Probe>()->target.get(), plain->FindChild("Light"));
    // Still the template's 9, so the 42 given to Goal's light stayed with that one instance.
    EXPECT_EQ(plain->FindChild("Light")->GetComponent<Beacon>()->id, 9);

    // A template inside a template, reached by the scene's override.
    Object* truck = world_.Find("Truck");
    ASSERT_NE(truck, nullptr);
    Object* roofLight = truck->FindChild("Roof/Light");
    ASSERT_NE(roofLight, nullptr);
    EXPECT_EQ(truck->GetComponent<Probe>()->target.get(), roofLight);
    // Roof came from Marker, so its reference must stop at the light beneath this Roof and not at
    // the one in Goal or in the plain Marker.
    EXPECT_EQ(truck->FindChild("Roof")->GetComponent<Probe>()->beacon.get(), roofLight->GetComponent<Beacon>());
    EXPECT_EQ(roofLight->GetComponent<Beacon>()->link.get(), world_.Find("Goal/Extra"));

    // The templates stay as their files say, never run, and were built once: the scene's
    // twelve objects plus Marker (3) and Truck with its copy of Marker (4).
    Object* marker = world_.LoadResource("markers/Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isPrototype());
    EXPECT_EQ(marker->GetComponent<Probe>()->count, 1);
    EXPECT_EQ(marker->GetComponent<Probe>()->target.get(), marker->FindChild("Light"));
    // The twelve are Goal with Light, Spare and Extra (4), the plain Marker (3), Start (1) and
    // Truck with Roof, Light and Spare (4). Prototypes are included in objectCount.
    EXPECT_EQ(world_.objectCount(), 12u + 3u + 4u);
    // Goal gives three creations (its Probe, Light and Extra), the plain Marker two and Truck
    // three. The Spare objects are inactive, so their Beacons are not created.
    EXPECT_EQ(std::count_if(Events().begin(), Events().end(), [](auto& e) { return e.starts_with("create"); }), 8);
}

TEST_F(ContentTest, ResourceReferencesNameTemplatePrototypes) {
    Write("templates/trucks/Truck0.json", R"({ "object": { "name": "Truck0", "components": [ { "type": "Beacon", "fields": { "id": 0 } } ] } })");
    Write("templates/trucks/Truck1.json", R"({ "object": { "name": "Truck1", "components": [ { "type": "Beacon", "fields": { "id": 1 } } ] } })");
    // A spawner may list its own template, and two templates may name each other.
    Write("templates/Spawner.json", R"({ "object": { "name": "Spawner",
        "components": [ { "type": "Probe", "fields": { "templates": ["@Spawner", "@Ping"] } } ] } })");
    Write("templates/Ping.json", R"({ "object": { "name": "Ping",
        "components": [ { "type": "Probe", "fields": { "templates": ["@Spawner"] } } ] } })");
    // A leading "@" looks in the templates folder instead of the scene. It works alone, with a
    // component suffix, in a list beside null, and inside a nested struct.
    Write("scenes/Garage.json", R"({ "objects": [ { "name": "Manager", "components": [ { "type": "Probe", "fields": {
        "templates": ["@trucks/Truck0", "@trucks/Truck1", null], "beacon": "@trucks/Truck1:Beacon",
        "stops": [ { "place": "@Spawner" } ] } } ] } ] })");

    ASSERT_TRUE(world_.LoadSceneNow("Garage")) << LoggedErrors().front();
    auto* probe = world_.Find("Manager")->GetComponent<Probe>();
    Object* truck0 = world_.LoadResource("trucks/Truck0");
    Object* truck1 = world_.LoadResource("trucks/Truck1");
    ASSERT_TRUE(truck0 && truck1);
    EXPECT_EQ(probe->templates.size(), 3u);
    EXPECT_EQ(probe->templates[0].get(), truck0);
    EXPECT_EQ(probe->templates[1].get(), truck1);
    EXPECT_FALSE(probe->templates[2]);
    EXPECT_EQ(probe->beacon.get(), truck1->GetComponent<Beacon>());
    Object* spawner = world_.LoadResource("Spawner");
    Object* ping = world_.LoadResource("Ping");
    EXPECT_EQ(probe->stops.at(0).place.get(), spawner);
    // Spawner refers to itself and to Ping, which refers back. Each must resolve to the one
    // prototype per file; building a fresh one for every mention would never end.
    EXPECT_EQ(spawner->GetComponent<Probe>()->templates[0].get(), spawner);
    EXPECT_EQ(spawner->GetComponent<Probe>()->templates[1].get(), ping);
    EXPECT_EQ(ping->GetComponent<Probe>()->templates[0].get(), spawner);
    // Only the scene's Manager has run; the four prototypes it pulled in logged nothing.
    EXPECT_EQ(Events(), (std::vector<std::string>{"create Manager", "enable Manager"}));

    // A missing template gives null and logs one error holding the full path that was tried.
    EXPECT_EQ(world_.LoadResource("trucks/Truck9"), nullptr);
    EXPECT_EQ(LoggedErrors(), std::vector<std::string>{"no template \"trucks/Truck9\" (looked for " + (root_ / "templates/trucks/Truck9.json").string() + ")"});

    // Loading the scene again reuses the cached templates.
    const size_t objects = world_.objectCount();
    ASSERT_TRUE(world_.LoadSceneNow("Garage"));
    // The old Manager is replaced by a new one and no template is built again, so the total stays
    // level. A second set of prototypes would raise it.
    EXPECT_EQ(world_.objectCount(), objects);
    EXPECT_EQ(world_.Find("Manager")->GetComponent<Probe>()->templates[0].get(), truck0);
}

TEST_F(ContentTest, InstantiateOfALoadedTemplateRemapsInnerReferences) {
    Write("templates/markers/Marker.json", kMarker);
    Write("scenes/Empty.json", R"({ "objects": [ { "name": "Ground" } ] })");
    ASSERT_TRUE(world_.LoadSceneNow("Empty"));
    Object* proto = world_.LoadResource("markers/Marker");
    ASSERT_NE(proto, nullptr);
    // Starts from an empty list, so the check at the end sees only what Instantiate caused.
    Events().clear();

    Object* copy = world_.Instantiate(proto, Vec3{0, 0, 3}, math::Identity());
    auto* probe = copy->GetComponent<Probe>();
    Object* light = copy->FindChild("Light");
    EXPECT_FALSE(copy->isPrototype());
    EXPECT_EQ(probe->target.get(), light);
    EXPECT_EQ(probe->beacon.get(), light->GetComponent<Beacon>());
    EXPECT_EQ(light->GetComponent<Beacon>()->link.get(), copy);
    // The prototype still points at its own child, so remapping changed the copy alone.
    EXPECT_EQ(proto->GetComponent<Probe>()->target.get(), proto->FindChild("Light"));
    // Creation finishes for the whole copy before any enabling starts, so one component's enable
    // step can count on its siblings and children having been created. Spare is inactive and
    // appears in neither pass.
    EXPECT_EQ(Events(), (std::vector<std::string>{"create Marker", "create Light", "enable Marker", "enable Light"}));
}

}  // namespace
}  // namespace contenttest
