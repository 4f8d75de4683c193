/*
 * Drives a truck from idle at full throttle into a wall 80 m ahead, and checks that the engine
 * loop's pitch and volume climb with the revs and that the crash plays a single one-shot.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/vehicle/VehicleSound.h"
#include "tests/engine/vehicle/VehicleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace eng;
using namespace eng::test;

namespace {

TEST(VehicleSound, EngineFollowsTheRevsAndAWallHitThudsOnce) {
    AudioClips::Register("Engine", 2.0f);
    AudioClips::Register("Impact", 0.5f);
    Rig rig;
    AudioSystem audio(rig.world);
    rig.Ground();
    rig.Wall({0, 1.5f, 80});
    VehicleController* v = rig.Truck(kLight);
    auto* sound = v->object()->AddComponent<VehicleSound>();
    // The test adds no AudioSource itself. Without one the ASSERT ends the test here, as the lines
    // below dereference it.
    auto* source = v->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    rig.Seconds(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_NEAR(source->pitch, sound->idlePitch, 0.05f) << "idle revs, idle pitch";

    v->SetInput(0, 1, 0);
    float highest = 0, loudest = 0;
    // The peaks are kept because a gear change can drop the revs again, so the last sample need
    // not be the highest.
    for (int i = 0; i < 250 && source->oneShotCount() == 0; ++i) {
        rig.Steps(1);
        highest = std::max(highest, source->pitch);
        loudest = std::max(loudest, source->volume);
    }
    EXPECT_GT(highest, sound->idlePitch + 0.4f) << "revving raises the pitch";
    EXPECT_GT(loudest, sound->idleVolume + 0.2f);

    rig.Until([source] { return source->oneShotCount() > 0; }, 10);  // on into the wall
    EXPECT_EQ(source->oneShotCount(), 1u) << "the crash thuds once";
}

}  // namespace
