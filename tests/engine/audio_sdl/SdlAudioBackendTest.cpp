#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

// SDL reads the driver when its audio starts, so each backend below sees the one set here.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    SdlAudioBackendTest() { UseDriver("dummy"); }
    ~SdlAudioBackendTest() override { UseDriver("dummy"); }
    static void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }

    static AudioClip Tone(const std::string& name, float seconds) {
        auto pcm = std::make_shared<AudioPcm>();
        pcm->sampleRate = 22050;
        pcm->samples.assign(static_cast<size_t>(seconds * pcm->sampleRate), 0.25f);
        return AudioClips::Register("sdl-test/" + name, std::move(pcm));
    }
    // The dummy device plays in real time on SDL's thread; waits up to 5 s for `done`.
    static bool WaitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

TEST_F(SdlAudioBackendTest, DummyDevicePlaysOneShotsToTheirEndAndLoopsUntilStopped) {
    std::string error;
    auto b = SdlAudioBackend::Create({}, error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_EQ(b->driverName(), "dummy");
    EXPECT_GT(b->sampleRate(), 0);

    const VoiceId loop = b->Play(Tone("loop", 0.05f), {1, 1, true, false});
    b->Play(Tone("short", 0.5f), {1, 1, false, false});
    b->Play(Tone("muted", 0.5f), {1, 1, false, true});  // muted still runs to its end
    EXPECT_EQ(b->voiceCount(), 3);
    EXPECT_TRUE(WaitFor([&] { return b->voiceCount() == 1; })) << b->voiceCount() << " voices left";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // two passes of the loop
    EXPECT_EQ(b->voiceCount(), 1);
    b->Stop(loop);
    EXPECT_TRUE(WaitFor([&] { return b->voiceCount() == 0; }));
}

TEST_F(SdlAudioBackendTest, WithoutADeviceCreateSaysWhyAndTheGameFallsBackToSilence) {
    struct Case {
        const char* driver;
        SdlAudioOptions options;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no-such-driver", {}, "no audio driver"},
        {"dummy", {48000, 1024, "no such device"}, "\"no such device\""},
        {"dummy", {22050, 1024, ""}, "sample rate must be 44100 or 48000, got 22050"},
        {"dummy", {44100, 1000, ""}, "power of two from 256 to 8192 frames, got 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        UseDriver(c.driver);
        std::string error;
        EXPECT_EQ(SdlAudioBackend::Create(c.options, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        std::vector<std::string> errors;
        LogSink previous = SetLogSink([&](LogLevel level, std::string_view l) {
            if (level == LogLevel::Error) errors.emplace_back(l);
        });
        auto fallback = SdlAudioBackend::CreateOrNull(c.options);
        SetLogSink(previous);
        EXPECT_NE(dynamic_cast<NullAudioBackend*>(fallback.get()), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("without sound"), std::string::npos) << errors[0];
    }
    // The audio system is left in a state where a device opens again.
    UseDriver("dummy");
    std::string error;
    EXPECT_NE(SdlAudioBackend::Create({}, error), nullptr) << error;
}

TEST_F(SdlAudioBackendTest, SourcesPlayOnTheDeviceThroughTheAudioSystem) {
    World world;
    auto backend = SdlAudioBackend::CreateOrNull();
    auto* device = dynamic_cast<SdlAudioBackend*>(backend.get());
    ASSERT_NE(device, nullptr);
    AudioSystem audio(world, std::move(backend));
    auto* s = static_cast<AudioSource*>(world.CreateObject("Radio")->AddComponent(std::make_unique<AudioSource>()));
    s->playOnAwake = false;
    s->clip = Tone("radio", 0.05f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(Tone("beep", 0.5f));
    world.Step(0.02f);
    EXPECT_EQ(device->voiceCount(), 2);
    EXPECT_TRUE(WaitFor([&] { return device->voiceCount() == 1; }));
    s->Stop();
    EXPECT_TRUE(WaitFor([&] { return device->voiceCount() == 0; }));
}

// The device plays in real time whatever the game's time scale, and a source follows it:
// a crawling world hears a clip end when the device has played it out (a music playlist
// would otherwise wait hours for the next track), and a racing one does not cut it short.
TEST_F(SdlAudioBackendTest, SourcesEndWhenTheDeviceHasPlayedThemOutWhateverTheTimeScale) {
    World world;
    auto backend = SdlAudioBackend::CreateOrNull();
    ASSERT_NE(dynamic_cast<SdlAudioBackend*>(backend.get()), nullptr);
    AudioSystem audio(world, std::move(backend));
    auto* s = static_cast<AudioSource*>(world.CreateObject("Radio")->AddComponent(std::make_unique<AudioSource>()));
    s->playOnAwake = false;
    auto stepUntil = [&](const std::function<bool()>& done) {
        return WaitFor([&] {
            world.Step(0.02f);
            return done();
        });
    };

    world.SetTimeScale(0.0001f);
    s->clip = Tone("paused-track", 0.2f);
    s->Play();
    s->PlayOneShot(Tone("paused-shot", 0.1f));
    world.Step(0.02f);
    ASSERT_TRUE(s->isPlaying());
    EXPECT_TRUE(stepUntil([&] { return !s->isPlaying(); })) << "still playing after 5 s at time scale 0.0001";
    EXPECT_EQ(s->oneShotCount(), 0u);
    EXPECT_LT(world.time().time, 0.01);

    // Muted while paused, as the pause does: the device runs the voice on in silence.
    s->Play();
    s->mute = true;
    EXPECT_TRUE(stepUntil([&] { return !s->isPlaying(); }));

    // Game time running ahead of the device keeps the voice until the device is done.
    world.SetTimeScale(1);
    s->mute = false;
    s->clip = Tone("long-track", 1.5f);
    s->Play();
    for (int i = 0; i < 30; ++i) world.Step(0.1f);  // 3 s of game time in a moment
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 1.5f);
    EXPECT_TRUE(stepUntil([&] { return !s->isPlaying(); }));

    // A loop goes on however long the world crawls; a paused source stays paused.
    world.SetTimeScale(0.0001f);
    s->clip = Tone("loop", 0.05f);
    s->loop = true;
    s->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    world.Step(0.02f);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

// The loop flag reaches a voice that is already playing, for every backend.
TEST(AudioSourceLoop, ChangingLoopWhilePlayingTellsTheBackend) {
    World world;
    auto owned = std::make_unique<NullAudioBackend>();
    NullAudioBackend* backend = owned.get();
    AudioSystem audio(world, std::move(owned));
    auto* s = static_cast<AudioSource*>(world.CreateObject("Speaker")->AddComponent(std::make_unique<AudioSource>()));
    s->playOnAwake = false;
    s->clip = AudioClips::Register("sdl-test/loop-flag", 1.0f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(AudioClips::Register("sdl-test/loop-flag-shot", 1.0f));
    ASSERT_EQ(backend->voiceCount(), 2u);
    const VoiceId clipVoice = 1, shotVoice = 2;
    ASSERT_TRUE(backend->Find(clipVoice) && backend->Find(clipVoice)->settings.loop);

    s->loop = false;
    world.Step(0.1f);
    EXPECT_FALSE(backend->Find(clipVoice)->settings.loop);
    s->loop = true;
    world.Step(0.1f);
    EXPECT_TRUE(backend->Find(clipVoice)->settings.loop);
    EXPECT_FALSE(backend->Find(shotVoice)->settings.loop);
}

}  // namespace
}  // namespace eng
