#include "game/missions/GunnerAI.h"

#include "engine/audio/AudioSource.h"
#include "game/missions/GunnerAnimator.h"
#include "game/missions/MissionSO.h"
#include "game/world/SpawnManager.h"
#include "tests/game/truck/TruckFixture.h"

namespace {

using eng::Vec3;

// A floating truck at the origin with a Damage mission, and gunners built in code on a
// line along +x, their muzzle a metre ahead of them.
class GunnerTest : public TruckTest {
protected:
    GunnerTest() {
        b.car->carHp = 10000;  // counts many hits without reaching the floor of 1
        // A cab on the body, where a real truck stands above its wheel centres.
        auto* cab = world.CreateObject("Cab", b.truck)->AddComponent<eng::BoxCollider>();
        cab->SetSize({2, 1, 3});
        cab->SetCenter({0, 1, 0});
        world.CreateObject("SpawnManager")->AddComponent<SpawnManager>();
        sparks = world.CreatePrototype("Sparks");
        eng::AudioClips::Register("TestWarn", 0.4f);
        Steps(1);
        b.car->cCarHp = b.car->carHp;
    }

    GunnerAI* Gunner(float x, float range = 40) {
        eng::Object* root = world.CreateObject("Gunner");
        root->transform().SetPosition({x, 0, 0});
        eng::Object* aim = world.CreateObject("Aim", root);
        aim->transform().LookAt({0, 0, 0});
        eng::Object* muzzle = world.CreateObject("Muzzle", aim);
        muzzle->transform().SetLocalPosition({0, 0, 1});
        eng::Object* flash = world.CreateObject("Flash", aim);
        flash->SetActive(false);
        eng::Object* arms = world.CreateObject("Arms", aim);
        aim->AddComponent<GunnerAnimator>()->arms = arms;
        aim->AddComponent<eng::AudioSource>()->playOnAwake = false;
        auto* g = aim->AddComponent<GunnerAI>();
        g->detectRange = range;
        g->attackTransform = muzzle;
        g->particleGO = flash;
        g->hitParticlePrefab = sparks;
        g->detectSoundList = {eng::AudioClips::Get("TestWarn")};
        return g;
    }
    float Hp() const { return b.car->cCarHp; }
    size_t CountSparks() const {
        size_t n = 0;
        for (const eng::Object* r : world.roots()) n += r->name() == "Sparks" && r->activeInHierarchy();
        return n;
    }

    Bench b = BuildTruck();
    eng::Object* sparks = nullptr;
};

TEST_F(GunnerTest, BeforeItsMissionStartsAGunnerDoesNothing) {
    GunnerAI* g = Gunner(3);
    Seconds(8);
    EXPECT_FALSE(g->setAI);
    EXPECT_FALSE(g->setDetect);
    EXPECT_EQ(Hp(), b.car->carHp);
    EXPECT_FALSE(g->IsInvoking("CheckDistance"));

    MissionSO::SetBp();  // what the mission's start does
    EXPECT_TRUE(g->setAI);
    EXPECT_TRUE(g->IsInvoking("CheckDistance"));
    EXPECT_TRUE(g->anim->aiming()) << "its animator's \"a\" is on";
}

TEST_F(GunnerTest, ItSeesTheTruckUpToItsRangeWarnsOnceAndFiresAfterItsReaction) {
    const struct {
        float x;
        bool detected;
    } cases[] = {{40, true}, {40.5f, false}, {12, true}};
    for (const auto& c : cases) {
        GunnerAI* g = Gunner(c.x);
        g->Init();
        // The first measurement comes within 3 s; shots only after it and the 1.5 s reaction.
        ASSERT_GT(Until([&] { return g->distance < 100; }, 3.1f), 0) << c.x;
        Steps(1);  // the frame after the measurement acts on it
        EXPECT_EQ(g->setDetect, c.detected) << c.x;
        auto* source = g->GetComponent<eng::AudioSource>();
        EXPECT_EQ(source->oneShotCount(), c.detected ? 1u : 0u) << "the warning";
        if (c.detected) {
            EXPECT_TRUE(g->startShoot) << "reaction";
            EXPECT_NEAR(eng::math::SignedAngle180(g->transform().eulerAngles().y), -90, 0.5f) << "facing the truck";
            Seconds(1.25f);
            EXPECT_FALSE(g->particleGO->activeSelf()) << "no shot during the reaction";
            Seconds(0.3f);
            EXPECT_TRUE(g->particleGO->activeSelf()) << "the muzzle flash of the first shot";
        }
        world.Destroy(g->object()->parent());
        Steps(1);
    }
}

TEST_F(GunnerTest, AWallInTheWayStopsTheShotAndStartsNoCooldown) {
    GunnerAI* g = Gunner(10);
    eng::Object* wall = world.CreateObject("Wall");
    wall->transform().SetPosition({6, 1, 0});
    wall->AddComponent<eng::BoxCollider>()->SetSize({0.5f, 4, 4});
    g->Init();
    Seconds(6);
    EXPECT_TRUE(g->setDetect);
    EXPECT_FALSE(g->startShoot) << "no cooldown without a shot";
    EXPECT_FALSE(g->particleGO->activeSelf());
    EXPECT_EQ(Hp(), b.car->carHp);
    world.Destroy(wall);
    Steps(2);
    EXPECT_TRUE(g->particleGO->activeSelf()) << "it tried every frame and fires once the way is clear";
}

TEST_F(GunnerTest, AHitDamagesTheTruckAndItsCargoOrSetsOffExplosives) {
    const struct {
        MissionType type;
        int cargoHealth;
        bool failed;
    } cases[] = {{MissionType::Damage, 90, false}, {MissionType::Bomb, 100, true}};
    for (const auto& c : cases) {
        b.mission->missionType = c.type;
        b.mission->cargoHealth = 100;
        b.mission->doneMission = false;
        b.mission->activeM = true;
        b.car->cargoDamage = true;
        b.car->cCarHp = b.car->carHp;
        GunnerAI* g = Gunner(3.5f, 400);  // as good as point blank: every shot hits
        g->Init();
        ASSERT_GT(Until([&] { return Hp() < b.car->carHp; }, 6), 0);
        EXPECT_FLOAT_EQ(b.car->carHp - Hp(), 2.5f) << "damage 10 times the truck's factor 0.25";
        EXPECT_EQ(b.mission->cargoHealth, c.cargoHealth);
        EXPECT_EQ(b.mission->doneMission, c.failed) << "10 is above the bomb limit of 7";
        EXPECT_EQ(CountSparks(), 1u) << "the hit's sparks, from the pool";
        if (!c.failed) {  // a failed mission pauses the world
            Seconds(0.52f);
            EXPECT_EQ(CountSparks(), 0u) << "back in the pool after 0.5 s";
        }
        world.Destroy(g->object()->parent());
        Steps(1);
    }
}

TEST_F(GunnerTest, ItHitsMoreOftenNearThanFar) {
    // A shot every 0.3 s or so (beyond the truck's 0.25 s protection) for a minute, at a
    // tenth and at nine tenths of the range: about 92 and 32 hits in 100.
    float rate[2];
    const float xs[2] = {4, 36};
    for (int k = 0; k < 2; ++k) {
        GunnerAI* g = Gunner(xs[k]);
        g->shootTime = 0.3f;
        g->Init();
        Seconds(3.1f);
        const float before = Hp();
        int shots = 0;
        for (int i = 0; i < 3000; ++i) {
            const bool was = g->startShoot;
            Steps(1);
            shots += !was && g->startShoot;
        }
        ASSERT_GT(shots, 150);
        rate[k] = (before - Hp()) / 2.5f / static_cast<float>(shots);
        world.Destroy(g->object()->parent());
        Steps(1);
    }
    EXPECT_NEAR(rate[0], 0.92f, 0.08f);
    EXPECT_NEAR(rate[1], 0.32f, 0.1f);
}

}  // namespace
