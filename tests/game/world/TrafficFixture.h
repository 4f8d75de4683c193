#pragma once
// A small traffic world built in code: gravity off (cars keep the height they are put at),
// a main camera at 1280 x 720, the world's tunables with one car template, the spawn
// facade, and helpers for loops, walls and cars placed the way a spawn point places them.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/paths/WaypointCircuit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/missions/MyGameManager.h"
#include "game/world/CarAI.h"
#include "game/world/SpawnManager.h"
#include "game/world/TrafficCarActivator.h"
#include "game/world/TrafficSpawnPoint.h"
#include "tests/game/missions/WorldFixture.h"

#include <string>
#include <vector>

class TrafficTest : public WorldTest {
protected:
    TrafficTest() {
        physics.SetGravity(eng::Vec3(0));
        eng::Camera::SetScreenSize(1280, 720);
        eng::Object* g = world.CreateObject("MyGameManager");
        gm = g->AddComponent<MyGameManager>();
        gm->SetEnabled(false);  // its tunables only: no world start without missions
        gm->carAIHornList = {eng::AudioClips::Register("TestHorn", 0.5f)};
        gm->carAIPrefabs = {CarTemplate("Hatch")};
        world.CreateObject("SpawnManager")->AddComponent<SpawnManager>();
        camera = world.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<eng::Camera>()->farClipPlane = 1000;
    }

    // A car as the templates have it: body on the root (tagged, with the rigid body), its
    // collider on an untagged part, lights off, the activator on a child.
    eng::Object* CarTemplate(const std::string& name) {
        eng::Object* car = world.CreatePrototype(name);
        car->SetTag("CarAI");
        car->AddComponent<eng::RigidBody>();
        car->AddComponent<eng::AudioSource>()->playOnAwake = false;
        eng::Object* body = world.CreatePrototype("Body", car);
        body->SetTag("CarAI");
        auto* box = body->AddComponent<eng::BoxCollider>();
        box->SetSize({1.8f, 1.4f, 4});
        box->SetCenter({0, 0.7f, -1});
        eng::Object* lights = world.CreatePrototype("Lights", car);
        lights->SetActive(false);
        world.CreatePrototype("Activator", car)->AddComponent<TrafficCarActivator>();
        auto* ai = car->AddComponent<CarAI>();
        ai->lightsGo = lights;
        return car;
    }

    // A loop whose waypoints are children at `points`, each turned to face the next.
    eng::Object* Loop(const std::vector<eng::Vec3>& points, const std::string& name = "Loop") {
        eng::Object* loop = world.CreateObject(name);
        loop->AddComponent<eng::WaypointCircuit>();
        for (size_t i = 0; i < points.size(); ++i) {
            eng::Object* w = world.CreateObject("WP" + std::to_string(i), loop);
            w->transform().SetPosition(points[i]);
            const eng::Vec3 next = points[(i + 1) % points.size()];
            if (next != points[i]) w->transform().LookAt(next);
        }
        return loop;
    }
    // A straight road along +z from z = 0, one waypoint every `step` metres, closed by a
    // far return leg.
    eng::Object* Road(int count, float step = 10, float x = 0) {
        std::vector<eng::Vec3> p;
        for (int i = 0; i < count; ++i) p.emplace_back(x, 0, static_cast<float>(i) * step);
        return Loop(p);
    }

    // A static box (no body) with its collider on the object itself.
    eng::Object* Wall(const eng::Vec3& at, const eng::Vec3& size, const std::string& name = "Wall",
                      const std::string& tag = "Untagged") {
        eng::Object* o = world.CreateObject(name);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<eng::BoxCollider>()->SetSize(size);
        return o;
    }

    // Spawned and started on waypoint `index` of `loop`, as a spawn point does it.
    CarAI* PlaceCar(eng::Object* loop, int index, float raise = 2) {
        eng::Object* w = loop->children()[static_cast<size_t>(index)];
        eng::Object* o = SpawnManager::Spawn(gm->carAIPrefabs[0].get(), w->transform().position() + eng::Vec3(0, raise, 0),
                                             w->transform().rotation());
        CarAI* ai = o->GetComponent<CarAI>();
        ai->wp = loop;
        ai->cWP = index;
        ai->Start1();
        return ai;
    }

    // The camera at `at`, looking at `look`.
    void CameraAt(const eng::Vec3& at, const eng::Vec3& look) {
        camera->transform().SetPosition(at);
        camera->transform().LookAt(look);
    }

    // Active traffic cars in the scene.
    std::vector<CarAI*> Cars() const { return world.FindObjectsOfType<CarAI>(); }

    MyGameManager* gm = nullptr;
    eng::Object* camera = nullptr;
};
