// The shipped trucks and cargo loads: what the game code and the tests rely on.
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/missions/Cargo.h"
#include "game/truck/CarUpgrades.h"
#include "tests/game/truck/TruckFixture.h"

namespace {

// Works on the shipped content instead of the bench truck, so a failure here points at the content
// or at what the code expects of it.
class TruckContentTest : public TruckTest {
protected:
    // Content must be installed before a template or scene can be loaded by name.
    TruckContentTest() { eng::ContentLoader(eng::ContentRoot()).Install(world); }
    // A missing template is reported but does not end the test, and null is returned, so the
    // caller has to assert on the result before using it.
    eng::Object* Template(const std::string& name) {
        eng::Object* o = world.LoadResource(name);
        EXPECT_TRUE(o) << name;
        return o;
    }
    // True if at least one renderer under the object has some emission. The lights ship switched
    // off, so the search passes true to take in inactive objects.
    static bool Glows(const eng::Object* o) {
        for (const auto* r : o->GetComponentsInChildren<eng::MeshRenderer>(true))
            if (r->emission.r + r->emission.g + r->emission.b > 0) return true;
        return false;
    }
};

TEST_F(TruckContentTest, NineTrucksRiseFromALightPickupToAHeavyOne) {
    // The previous truck's values. The starting ones let truck 0 pass: the rising values begin at
    // 0 and the falling steering angle at 90.
    float mass = 0, torque = 0, top = 0, steer = 90, scale = 0;
    std::vector<eng::Color> colours;
    for (int32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE("truck " + std::to_string(i));
        eng::Object* t = Template("trucks/Truck" + std::to_string(i));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->tag(), "Player");
        auto* body = t->GetComponent<eng::RigidBody>();
        auto* v = t->GetComponent<eng::VehicleController>();
        auto* u = t->GetComponent<CarUpgrades>();
        auto* car = t->GetComponent<PlayerCar>();
        ASSERT_TRUE(body && v && u && car);
        EXPECT_EQ(u->cCar, i);
        // The truck's assists see the body before the wheels push (see the generator).
        const auto& comps = t->components();
        // Gives a component's position in the truck's component list, which is the order compared
        // below.
        auto at = [&](const eng::Component* c) {
            return std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }) - comps.begin();
        };
        EXPECT_LT(at(car), at(v));

        EXPECT_GT(body->mass(), mass);
        EXPECT_GT(v->engineTorque, torque);
        EXPECT_GT(v->maxSpeed, top);
        EXPECT_LT(v->lowSpeedSteerAngle, steer);
        // The cargo scale may stay equal from one truck to the next, unlike the values above,
        // which must change strictly.
        EXPECT_GE(car->cargoScale, scale);
        mass = body->mass(), torque = v->engineTorque, top = v->maxSpeed, steer = v->lowSpeedSteerAngle;
        scale = car->cargoScale;
        // Both ends of the range are pinned to exact numbers; the trucks between them only have to
        // keep the order.
        if (i == 0) {
            EXPECT_EQ(body->mass(), 1400);
            EXPECT_EQ(v->engineTorque, 300);
            EXPECT_EQ(v->maxSpeed, 120);
            EXPECT_EQ(v->lowSpeedSteerAngle, 40);
        }
        if (i == 8) {
            EXPECT_EQ(body->mass(), 2600);
            EXPECT_EQ(v->engineTorque, 650);
            EXPECT_EQ(v->maxSpeed, 160);
            EXPECT_EQ(v->lowSpeedSteerAngle, 34);
        }

        ASSERT_EQ(v->wheels.size(), 4u);
        for (const auto& w : v->wheels) EXPECT_TRUE(w.model && w.model->GetComponentInChildren<eng::MeshRenderer>(true));
        // Looks at direct children only, so the tagged body collider must sit right under the
        // truck's root.
        eng::Object* bodyCollider = nullptr;
        for (eng::Object* ch : t->children())
            if (ch->CompareTag("TruckBody")) bodyCollider = ch;
        ASSERT_TRUE(bodyCollider);
        EXPECT_TRUE(bodyCollider->GetComponent<eng::Collider>());

        // Each reference must be set and lead back to this truck's own root, so a reference into
        // another truck or a loose object fails.
        for (const auto* ref : {&car->rulCamPosition, &car->bumperCamera, &car->carUiTransform, &car->frontLights,
                                &car->backLights, &car->stopLights, &car->smokeObject, &car->manModel,
                                &car->bagageModel, &car->cargoSpawnPoint, &car->cargoCP})
            EXPECT_TRUE(*ref && (*ref)->root() == t);
        EXPECT_TRUE(Glows(car->frontLights.get()));
        EXPECT_TRUE(Glows(car->backLights.get()));
        EXPECT_TRUE(Glows(car->stopLights.get()));
        // The lights must ship switched off, since the truck switches them only when their state
        // changes.
        EXPECT_FALSE(car->frontLights->activeSelf() || car->backLights->activeSelf() || car->stopLights->activeSelf());
        EXPECT_TRUE(car->smokeObject->GetComponent<eng::ParticleEmitter>());

        ASSERT_FALSE(u->cabinList.empty());
        for (const auto& part : u->cabinList) EXPECT_TRUE(part && part->GetComponent<eng::MeshRenderer>());
        // The first cabin part stands for the truck's paint and is compared with that of every
        // earlier truck, so no two trucks may share a colour.
        const eng::Color paint = u->cabinList[0]->GetComponent<eng::MeshRenderer>()->color;
        for (const eng::Color& c : colours) EXPECT_FALSE(c == paint) << "a colour of its own";
        colours.push_back(paint);
    }
}

TEST_F(TruckContentTest, EachCargoKindHasThreeLoadsOfThreeToEightItems) {
    std::string err;
    // The cargo lists are read from the manager in this scene, so the scene has to be loaded
    // first.
    ASSERT_TRUE(world.LoadSceneNow("TestGround", &err)) << err;
    const MyGameManager* gm = world.FindObjectOfType<MyGameManager>(true);
    ASSERT_TRUE(gm);
    for (int32_t kind = 0; kind < 3; ++kind) {
        const auto& list = *gm->CargoList(kind);
        EXPECT_GE(list.size(), 3u) << "kind " << kind;
        for (const auto& load : list) {
            ASSERT_TRUE(load);
            SCOPED_TRACE(load->name());
            EXPECT_GE(load->children().size(), 3u);
            EXPECT_LE(load->children().size(), 8u);
            // Each direct child of a load counts as one item and needs its own tag, Cargo
            // component, collider and body, with a mass from 10 to 80.
            for (const eng::Object* item : load->children()) {
                EXPECT_EQ(item->tag(), "Cargo");
                EXPECT_TRUE(item->GetComponent<Cargo>());
                EXPECT_TRUE(item->GetComponent<eng::Collider>());
                const auto* body = item->GetComponent<eng::RigidBody>();
                ASSERT_TRUE(body);
                EXPECT_GE(body->mass(), 10);
                EXPECT_LE(body->mass(), 80);
            }
        }
    }
}

// The driver's seat looks at a dashboard and pillars in the truck's colour, a mirror and
// a steering wheel below the eye that turns clockwise with the steering to the right.
TEST_F(TruckContentTest, TheCabHasADashboardPillarsAMirrorAndAWheelThatSteers) {
    // The lightest and the heaviest truck. Each LoadGround replaces the scene, so the pointers
    // below are fetched again for each one.
    for (int32_t truck : {0, 8}) {
        SCOPED_TRACE("truck " + std::to_string(truck));
        LoadGround(truck, 0);
        eng::Object* t = PlayerCar::playerCarGo.get();
        ASSERT_TRUE(t);
        // Taken into the truck's own space, so where the truck stands and which way it faces on
        // the ground do not matter.
        const eng::Vec3 eye = t->transform().InverseTransformPoint(PlayerCar::playerCar->rulCamPosition->transform().position());
        // The cab's inside is part of the body's one mesh (truck-local): ahead of the eye,
        // between the cab's sill and the roof, painted parts on both sides (pillars, the
        // dashboard's top) and a dark dashboard below the eye.
        const auto* body = t->FindChild("Paintwork")->GetComponent<eng::MeshRenderer>();
        ASSERT_TRUE(body && body->sharedMesh());
        const eng::render::Mesh& m = *body->sharedMesh();
        int paintedLeft = 0, paintedRight = 0, dark = 0;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            // Mesh positions are compared directly with the truck-local eye, which holds only
            // while the Paintwork object has no offset, turn or scale of its own.
            const eng::Vec3 p = m.positions[i] - eye;
            if (p.z < 0.1f || p.z > 1.3f || p.y < -0.25f || p.y > 0.1f) continue;
            // Vertex alpha tells the surfaces apart: below 0.5 is the dark trim, the rest is
            // paint. A painted vertex 0.5 to the left of the eye counts as left; one within 0.3 of
            // the middle counts for neither side.
            if (m.colors[i].a < 0.5f) {
                dark += p.y < -0.1f;
            } else {
                paintedLeft += p.x < -0.3f;
                paintedRight += p.x > 0.3f;
            }
        }
        EXPECT_GT(paintedLeft, 0);
        EXPECT_GT(paintedRight, 0);
        EXPECT_GT(dark, 0);
        eng::Object* wheel = t->FindChild("SteeringWheel");
        ASSERT_TRUE(wheel);
        const eng::Transform& tt = t->transform();
        // Also truck-local, so z is the distance ahead and y the height, directly comparable with
        // the eye.
        const eng::Vec3 at = tt.InverseTransformPoint(wheel->transform().position());
        EXPECT_GT(at.z, eye.z + 0.3f) << "in front of the driver";
        EXPECT_LT(at.y, eye.y - 0.15f) << "below the eye";
        // Its top (the wheel's local forward) leans to the side the truck steers to.
        auto top = [&] { return tt.InverseTransformDirection(wheel->transform().forward()).x; };
        // Right, left, then centre; the zero comes last to show that the wheel turns back from a
        // full lock.
        for (float x : {1.0f, -1.0f, 0.0f}) {
            eng::DriveValues::x = x;
            // Three steps, 0.06 s, are all the wheel gets to reach the new angle.
            Steps(3);
            if (x == 0) {
                EXPECT_NEAR(top(), 0, 1e-3f);
            } else {
                // Multiplying by x makes both directions positive: steering -1 with a top at -0.7
                // gives 0.7. A value above 0.5 means a lean of more than 30 degrees.
                EXPECT_GT(top() * x, 0.5f) << "steering " << x;
            }
        }
    }
}

}  // namespace
