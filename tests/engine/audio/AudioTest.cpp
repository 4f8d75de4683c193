/*
 * Checks how audio sources start, advance and end their sounds, using a backend that makes no
 * noise and lets the tests inspect its voices. Sources take their clip from a registry of names
 * and lengths, and the audio system turns each playing clip or one-shot into a backend voice. Time
 * moves only when a test steps the world, so playback positions can be worked out exactly. Changes
 * to a source's volume or mute reach its voices at the next step.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// The sink captures `this`, so the object must stay where it is while installed. The destructor
// puts the former sink back, which requires captures to end in reverse order of their creation.
struct LogCapture {
    std::vector<std::string> lines;
    LogSink previous;
    LogCapture() {
        previous = SetLogSink([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { SetLogSink(previous); }
    // Counts the lines that contain the text, not its occurrences: a line that has it twice adds
    // 1.
    int Count(std::string_view part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto b = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before ownership moves into the audio system, and it is valid
        // only as long as that system lives.
        backend = b.get();
        audio = std::make_unique<AudioSystem>(world, std::move(b));
        oneSecond = AudioClips::Register("audio-test/one-second", 1.0f);
        shortClip = AudioClips::Register("audio-test/short", 0.2f);
    }
    // The fields are set before the component joins its object, because playOnAwake acts as soon
    // as the source is enabled.
    AudioSource* MakeSource(bool playOnAwake = false) {
        auto s = std::make_unique<AudioSource>();
        s->clip = oneSecond;
        s->playOnAwake = playOnAwake;
        return static_cast<AudioSource*>(world.CreateObject("Speaker")->AddComponent(std::move(s)));
    }
    void Run(float seconds, float dt = 0.05f) {
        // Adding 0.5 rounds to the nearest step count, so 0.9 / 0.05 gives 18 steps even if the
        // float quotient falls just under 18.
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Step(dt);
    }

    // Declared before `audio`, so it is destroyed after the system that refers to it.
    World world;
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> audio;
    AudioClip oneSecond, shortClip;
};

TEST_F(AudioTest, PlaysForTheClipLengthInGameTimeAndStopEndsIt) {
    AudioSource* s = MakeSource();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(backend->voiceCount(), 1u);
    Run(0.9f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.9f, 1e-4);
    // 0.9 + 0.2 = 1.1 s goes clearly past the 1 s clip, so the result does not hang on rounding at
    // the boundary.
    Run(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend->voiceCount(), 0u);

    s->Play();
    Run(0.5f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(backend->voiceCount(), 0u);
}

TEST_F(AudioTest, CrawlingWorldKeepsSourcesPlayingUnlessTheyIgnoreTimeScale) {
    AudioSource* game = MakeSource();
    AudioSource* real = MakeSource();
    real->ignoreTimeScale = true;
    game->Play();
    real->Play();
    // 5 s at this scale is 0.0005 s of game time, while the source that ignores the scale gets the
    // full 5 s and outlasts its clip.
    world.SetTimeScale(0.0001f);
    Run(5.0f);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_LT(game->time(), 0.01f);
    EXPECT_FALSE(real->isPlaying());
}

TEST_F(AudioTest, MutedSourceKeepsPlayingSilentlyAndResumesWhereItGot) {
    AudioSource* s = MakeSource();
    s->Play();
    Run(0.3f);
    s->mute = true;
    Run(0.3f);
    ASSERT_TRUE(s->isPlaying());
    // Voice ids count up from 1 in the order of starting, and each test has a fresh backend, so
    // the first sound is voice 1.
    EXPECT_TRUE(backend->Find(1)->settings.mute);
    EXPECT_NEAR(s->time(), 0.6f, 1e-4);
    s->mute = false;
    world.Step(0.05f);
    EXPECT_FALSE(backend->Find(1)->settings.mute);
    // 0.6 + 0.05 + 0.5 = 1.15 s, past the end: the muted time counted as played.
    Run(0.5f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, VolumeChangesReachEveryVoiceAndOneShotsScaleIt) {
    AudioSource* s = MakeSource();
    s->volume = 0.5f;
    s->Play();
    s->PlayOneShot(shortClip, 0.5f);
    EXPECT_EQ(s->clip, oneSecond);
    EXPECT_EQ(s->oneShotCount(), 1u);
    // Source volume times one-shot scale: 0.5 * 0.5 = 0.25. After the clamp below it becomes 1 *
    // 0.5 = 0.5.
    EXPECT_FLOAT_EQ(backend->Find(2)->settings.volume, 0.25f);
    s->volume = 2.0f;  // clamped to 1
    world.Step(0.05f);
    EXPECT_FLOAT_EQ(backend->Find(1)->settings.volume, 1.0f);
    EXPECT_FLOAT_EQ(backend->Find(2)->settings.volume, 0.5f);
}

TEST_F(AudioTest, OneShotsCountAsPlayingUntilTheyEnd) {
    AudioSource* s = MakeSource();
    // One-shots bring their own clip, so the source needs none.
    s->clip = {};
    s->PlayOneShot(shortClip);
    s->PlayOneShot(shortClip);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 2u);
    Run(0.25f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0u);
    EXPECT_EQ(backend->voiceCount(), 0u);
}

TEST_F(AudioTest, LoopPlaysOnPastTheClipLength) {
    AudioSource* s = MakeSource();
    s->loop = true;
    s->Play();
    Run(2.5f);
    EXPECT_TRUE(s->isPlaying());
    // 2.5 s into a 1 s loop is the middle of the third pass.
    EXPECT_NEAR(s->time(), 0.5f, 1e-3);
}

TEST_F(AudioTest, PauseHoldsThePosition) {
    AudioSource* s = MakeSource();
    s->Play();
    Run(0.4f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(backend->Find(1)->paused);
    // Twice the clip's length, so a clock that ran on during the pause would have ended the sound.
    Run(2.0f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 1e-4);
}

TEST_F(AudioTest, SourcesListFollowsEnablingAndDisablingStopsPlayback) {
    AudioSource* a = MakeSource(true);
    AudioSource* b = MakeSource();
    EXPECT_TRUE(a->isPlaying());  // played on enable
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(audio->sources(), (std::vector<AudioSource*>{a, b}));

    a->object()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(audio->sources(), (std::vector<AudioSource*>{b}));

    LogCapture log;
    a->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(log.Count("cannot play while disabled or inactive"), 1);

    // Enabling again counts as a new start for playOnAwake, so the sound returns without a call to
    // Play.
    a->object()->SetActive(true);
    EXPECT_TRUE(a->isPlaying());
}

// Pooled cars' sources made ahead keep their place in the list, and voices of many sources
// come and go without mixing up the ones still playing.
TEST_F(AudioTest, SourcesMadeAheadKeepTheirPlaceAndEachVoiceKeepsItsSettings) {
    RegisterAudioTypes();
    MakeSource();
    Object* car = world.CreatePrototype("Car");
    auto* horn = car->AddComponent<AudioSource>();
    horn->clip = oneSecond;
    horn->playOnAwake = false;
    std::vector<Object*> copies;
    for (int i = 0; i < 8; ++i) copies.push_back(world.InstantiateDetached(car));
    // Taken once the detached copies exist but before they are adopted. An unchanged address
    // afterwards shows that the eight additions caused no reallocation.
    const AudioSource* const* place = audio->sources().data();
    std::vector<AudioSource*> sources;
    for (Object* c : copies) {
        world.AdoptCopy(c, {0, 0, 0}, math::Identity());
        sources.push_back(c->GetComponent<AudioSource>());
    }
    EXPECT_EQ(audio->sources().size(), 9u);
    EXPECT_EQ(audio->sources().data(), place) << "the list did not move";

    for (size_t i = 0; i < sources.size(); ++i) {
        // Volumes run from 0.1 to 0.8, so none equals the 0.05 that is counted further down.
        sources[i]->volume = 0.1f * static_cast<float>(i + 1);
        sources[i]->Play();
    }
    // Stopping one from the middle and then the first leaves gaps among the voices, and 8 - 2 = 6
    // remain.
    sources[2]->Stop();
    sources[0]->Stop();
    Run(0.1f);
    EXPECT_EQ(backend->voiceCount(), 6u);
    for (size_t i : {1u, 3u, 7u}) {
        EXPECT_TRUE(sources[i]->isPlaying());
        sources[i]->volume = 0.05f;
    }
    Run(0.1f);  // the new volume reaches each voice still playing, and only those
    EXPECT_EQ(backend->voiceCount(), 6u);
    int quiet = 0;
    // Ids 1 to 8 include the two stopped voices, for which Find returns null.
    for (VoiceId id = 1; id <= 8; ++id)
        if (const NullAudioBackend::Voice* v = backend->Find(id)) quiet += v->settings.volume == 0.05f;
    EXPECT_EQ(quiet, 3);
}

TEST_F(AudioTest, SystemCreatedLaterAdoptsEnabledSources) {
    // A world of its own, since the fixture's already has an audio system and a second one for the
    // same world throws.
    World other;
    auto s = std::make_unique<AudioSource>();
    s->playOnAwake = false;
    auto* source = static_cast<AudioSource*>(other.CreateObject("Early")->AddComponent(std::move(s)));
    AudioSystem late(other);
    EXPECT_EQ(late.sources(), (std::vector<AudioSource*>{source}));
    EXPECT_EQ(&AudioSystem::Of(other), &late);
    EXPECT_THROW(AudioSystem{other}, std::logic_error);
}

TEST(AudioClips, UnknownNameIsSilentWarnsOnceAndPicksUpALaterRegistration) {
    LogCapture log;
    // An unknown name still gives a clip that tests true, with length 0. It refers to the registry
    // entry, so `c` shows 2.5 s after the registration without another Get.
    AudioClip c = AudioClips::Get("audio-test/not-yet");
    AudioClips::Get("audio-test/not-yet");
    EXPECT_EQ(log.Count("unknown audio clip \"audio-test/not-yet\""), 1);
    EXPECT_TRUE(c);
    EXPECT_EQ(c.length(), 0.0f);
    EXPECT_FALSE(AudioClips::Has("audio-test/not-yet"));

    AudioClips::Register("audio-test/not-yet", 2.5f);
    EXPECT_EQ(c.length(), 2.5f);
    EXPECT_TRUE(AudioClips::Has("audio-test/not-yet"));

    // A negative length is stored as 0 and logged once.
    EXPECT_EQ(AudioClips::Register("audio-test/negative", -1).length(), 0.0f);
    EXPECT_EQ(log.Count("must be a finite number"), 1);
}

TEST_F(AudioTest, SilentClipPlaysNothing) {
    LogCapture log;
    AudioSource* s = MakeSource();
    s->clip = AudioClips::Get("audio-test/missing");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(backend->voiceCount(), 0u);
}

TEST(AudioTypes, ContentAuthorsClipsByName) {
    RegisterAudioTypes();
    const TypeInfo* t = FindTypeInfo("AudioSource");
    ASSERT_NE(t, nullptr);
    AudioClips::Register("audio-test/horn", 0.7f);
    AudioSource s;
    ReadFields(t->fields, &s, Json::parse(R"({"clip": "audio-test/horn", "volume": 0.3, "loop": true})"), nullptr, "AudioSource");
    EXPECT_EQ(s.clip.name(), "audio-test/horn");
    EXPECT_FLOAT_EQ(s.clip.length(), 0.7f);
    EXPECT_FLOAT_EQ(s.volume, 0.3f);
    // The clip is written back as its name. Reading null empties it, and a number is rejected with
    // FieldError.
    EXPECT_EQ(t->Field("clip")->write(&s, nullptr), Json("audio-test/horn"));

    t->Field("clip")->read(&s, Json(nullptr), nullptr);
    EXPECT_FALSE(s.clip);
    EXPECT_THROW(t->Field("clip")->read(&s, Json(3), nullptr), FieldError);
}

}  // namespace
}  // namespace eng
