// The playlist on the sound device (SDL's dummy driver plays into nothing in real time).
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/World.h"
#include "engine/services/Device.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "game/world/LevelMusic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

eng::AudioClip Tone(const std::string& name, float seconds) {
    auto pcm = std::make_shared<eng::AudioPcm>();
    pcm->sampleRate = 22050;
    pcm->samples.assign(static_cast<size_t>(seconds * pcm->sampleRate), 0.2f);
    return eng::AudioClips::Register("music-device-test/" + name, std::move(pcm));
}

// A pause mutes the music and crawls at a time scale of 0.0001 while the device plays the
// track out; after the resume the next track follows within one 2 s check, not after the
// paused track's whole length again.
TEST(MusicOnTheDevice, PlaylistMovesOnAfterAPause) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::PrefsStore prefs;
    eng::Device device{eng::SystemLanguage::English};
    eng::ScopedServices services{&prefs, &device, nullptr};
    eng::World world;
    auto backend = eng::SdlAudioBackend::CreateOrNull();
    ASSERT_NE(dynamic_cast<eng::SdlAudioBackend*>(backend.get()), nullptr);
    eng::AudioSystem audio(world, std::move(backend));

    eng::Object* o = world.CreateObject("Music");
    auto* source = o->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    auto* music = o->AddComponent<LevelMusic>();
    music->levelMusicClips = {{Tone("first", 3.0f), 1}, {Tone("second", 3.0f), 1}};
    // Steps the world on real time, as the game's loop does, until `done` or 8 s.
    auto stepUntil = [&](const std::function<bool()>& done) {
        auto last = std::chrono::steady_clock::now();
        const auto deadline = last + std::chrono::seconds(8);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            world.Step(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return true;
    };
    ASSERT_TRUE(stepUntil([&] { return source->isPlaying(); }));
    music->c = 0;  // whatever the draw, the second track plays next
    source->Stop();
    ASSERT_TRUE(stepUntil([&] { return music->c == 1 && source->isPlaying(); }));

    source->mute = true;
    world.SetTimeScale(0.0001f);
    EXPECT_TRUE(stepUntil([&] { return !source->isPlaying(); })) << "the device played the track out";
    source->mute = false;
    world.SetTimeScale(1);
    const double resumed = world.time().time;
    ASSERT_TRUE(stepUntil([&] { return music->c == 0; }));
    EXPECT_LE(world.time().time - resumed, 2.05);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
