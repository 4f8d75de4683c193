/*
 * Runs the mixer without a sound device: a test plays clips made of known samples, renders blocks
 * by hand and compares the output with numbers worked out from those samples. Time passes for a
 * voice only as frames are rendered, so the tests give commands between Render calls and read the
 * effect from the next block. Constant clips show the gain, and ramp clips show the play position.
 * The last test moves rendering to a thread of its own while the main thread plays, mutes and
 * stops voices.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

constexpr int kRate = 8000;  // 5 ms volume ramps are 40 frames
constexpr int kRampFrames = kRate / 200;

std::shared_ptr<AudioPcm> Pcm(std::vector<float> samples, int rate = kRate) {
    auto p = std::make_shared<AudioPcm>();
    p->samples = std::move(samples);
    p->sampleRate = rate;
    return p;
}

// The clip library is shared by the whole process, so the prefix keeps these names apart from
// those of other tests. Registering a name again replaces its samples, which some tests do on
// purpose.
AudioClip Clip(const std::string& name, std::vector<float> samples, int rate = kRate) {
    return AudioClips::Register("mixer-test/" + name, Pcm(std::move(samples), rate));
}

// A clip whose every sample tells where in the clip it is: sample i is i * step.
std::vector<float> Ramp(int frames, float step = 1e-4f) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i) * step;
    return s;
}

std::vector<float> Constant(int frames, float value) { return std::vector<float>(static_cast<size_t>(frames), value); }

// The braces follow the field order volume, pitch, loop, mute, which is not the order of the
// parameters here.
VoiceSettings Settings(float volume = 1, bool loop = false, float pitch = 1) { return {volume, pitch, loop, false}; }

// Renders `frames` frames; returns the left channel after checking the right one matches.
std::vector<float> Render(AudioMixer& m, int frames) {
    // Samples are interleaved: frame i has its left sample at 2 * i and its right one at 2 * i +
    // 1, so frame 3 is at 6 and 7.
    std::vector<float> stereo(static_cast<size_t>(2 * frames));
    m.Render(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        left[static_cast<size_t>(i)] = stereo[static_cast<size_t>(2 * i)];
        EXPECT_EQ(stereo[static_cast<size_t>(2 * i)], stereo[static_cast<size_t>(2 * i + 1)]) << "frame " << i;
    }
    return left;
}

// Takes absolute values, so a negative swing counts as much as a positive one; an empty buffer
// gives 0.
float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::abs(v));
    return p;
}

TEST(AudioMixer, VoicesAddUp) {
    AudioMixer m(kRate);
    m.Play(Clip("a", Constant(1000, 0.1f)), Settings());
    m.Play(Clip("b", Constant(1000, 0.2f)), Settings());
    m.Play(Clip("c", Constant(1000, 0.4f)), Settings(0.5f));
    const auto out = Render(m, 100);
    // 0.1 + 0.2 + 0.4 * 0.5 = 0.5, and it holds from frame 0: a new voice starts at its full
    // volume with no fade-in.
    for (float v : out) ASSERT_NEAR(v, 0.5f, 1e-6f);
    EXPECT_EQ(m.voiceCount(), 3);
}

TEST(AudioMixer, VolumeAndMasterVolumeScaleSmoothly) {
    struct Case {
        float volume, master, heard;
    };
    // Heard is 0.8 * volume * master, for example 0.8 * 0.5 * 0.5 = 0.2.
    for (const Case& c : {Case{0.5f, 1, 0.4f}, Case{1, 0.25f, 0.2f}, Case{0.5f, 0.5f, 0.2f}, Case{0, 1, 0}}) {
        SCOPED_TRACE("volume " + std::to_string(c.volume) + " master " + std::to_string(c.master));
        AudioMixer m(kRate);
        const VoiceId v = m.Play(Clip("loud", Constant(4000, 0.8f)), Settings(1, true));
        EXPECT_NEAR(Render(m, 10).back(), 0.8f, 1e-6f);
        m.SetVolume(v, c.volume);
        // Both gains move in the same block. One full swing over 40 frames is 0.8 / 40 = 0.02 a
        // frame, and two overlapping ramps give the limit of 0.04 checked below.
        m.SetMasterVolume(c.master);
        const auto ramp = Render(m, 2 * kRampFrames);
        // No step bigger than a full swing spread over the ramp: no click.
        float prev = 0.8f;
        for (float x : ramp) {
            EXPECT_LE(std::abs(x - prev), 2 * 0.8f / kRampFrames + 1e-6f);
            prev = x;
        }
        EXPECT_NEAR(Render(m, 10).back(), c.heard, 1e-6f);
    }
}

TEST(AudioMixer, MutedVoiceKeepsPlayingSilently) {
    AudioMixer m(kRate);
    const VoiceId v = m.Play(Clip("ramp", Ramp(8000)), Settings());
    Render(m, 100);
    m.SetMute(v, true);
    const auto muted = Render(m, 2000);
    // The first 40 frames are left out because the mute itself fades; after them the output must
    // be exactly zero, not merely quiet.
    EXPECT_EQ(Peak(std::vector<float>(muted.begin() + kRampFrames, muted.end())), 0.0f);
    m.SetMute(v, false);
    // 100 frames outlast the 40-frame fade-in, so the last one is at full volume and its value is
    // the position alone.
    const auto back = Render(m, 100);
    // Heard again from where it got to: 2200 frames in, not 100.
    EXPECT_NEAR(back.back(), 2199 * 1e-4f, 1e-5f);
}

TEST(AudioMixer, PausedVoiceHoldsItsPlace) {
    AudioMixer m(kRate);
    const VoiceId v = m.Play(Clip("ramp", Ramp(8000)), Settings());
    Render(m, 1000);
    m.SetPaused(v, true);
    EXPECT_EQ(Render(m, 3000).back(), 0.0f);
    m.SetPaused(v, false);
    // 1000 frames before the pause, 40 of fade-out and 100 now make 1140, so the last frame is
    // sample 1139, or 0.1139. The tolerance is one and a half samples.
    const auto back = Render(m, 100);
    // Only the fade-out frames (give or take one) went by while it paused.
    EXPECT_NEAR(back.back(), (1099 + kRampFrames) * 1e-4f, 1.5e-4f);
}

TEST(AudioMixer, LoopWrapsToTheStart) {
    AudioMixer m(kRate);
    const auto ramp = Ramp(100, 0.005f);
    m.Play(Clip("short-ramp", ramp), Settings(1, true));
    const auto out = Render(m, 350);
    // Frame 100 must be sample 0 again and frame 349 sample 49. Neighbouring samples differ by
    // 0.005, so a wrap that repeats or drops one sample fails here.
    for (int i = 0; i < 350; ++i) ASSERT_NEAR(out[static_cast<size_t>(i)], ramp[static_cast<size_t>(i % 100)], 1e-6f) << i;
    EXPECT_EQ(m.voiceCount(), 1);
}

TEST(AudioMixer, OneShotEndsAndLetsGoOfItsSamples) {
    AudioMixer m(kRate);
    AudioClip clip = Clip("one-shot", Constant(100, 0.3f));
    // A weak pointer watches the old samples without keeping them alive, so the voice is what
    // holds them once the name is registered again.
    std::weak_ptr<const AudioPcm> samples = clip.pcm();
    m.Play(clip, Settings());
    // The clip's samples are replaced while the voice plays: it finishes on the old ones.
    AudioClips::Register("mixer-test/one-shot", Pcm(Constant(10, 0.9f)));
    EXPECT_FALSE(samples.expired());
    const auto out = Render(m, 150);
    EXPECT_NEAR(out[99], 0.3f, 1e-6f);
    for (int i = 100; i < 150; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], 0.0f) << i;
    EXPECT_EQ(m.voiceCount(), 0);
    // The clip handle is still in scope here, so this also shows that a handle does not keep
    // replaced samples alive.
    EXPECT_TRUE(samples.expired());
}

TEST(AudioMixer, LoopTurnedOffEndsAtTheEndOfThisPass) {
    AudioMixer m(kRate);
    const VoiceId v = m.Play(Clip("loop-off", Constant(100, 0.3f)), Settings(1, true));
    Render(m, 150);
    m.SetLoop(v, false);
    // After 150 frames the voice is 50 into its second pass. The 50 samples left fill out[0] to
    // out[49], and silence starts at out[50] with no fade and no third pass.
    const auto out = Render(m, 100);
    EXPECT_NEAR(out[49], 0.3f, 1e-6f);
    EXPECT_EQ(out[50], 0.0f);
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST(AudioMixer, PitchAndClipRateSetThePlaybackSpeed) {
    struct Case {
        int clipRate;
        float pitch;
        double framesPerFrame;
    };
    // Speed is the clip rate over the mixer rate, times the size of the pitch: 16000 / 8000 * 1.5
    // = 3. A negative pitch plays forwards, so -0.5 gives 0.5. The fastest case reaches sample
    // 2997, still inside the 4000.
    for (const Case& c : {Case{kRate, 1, 1}, Case{kRate, 2, 2}, Case{kRate, -0.5f, 0.5}, Case{kRate / 2, 1, 0.5},
                          Case{2 * kRate, 1.5f, 3}}) {
        SCOPED_TRACE("clip rate " + std::to_string(c.clipRate) + " pitch " + std::to_string(c.pitch));
        AudioMixer m(kRate);
        m.Play(Clip("pitched", Ramp(4000), c.clipRate), Settings(1, false, c.pitch));
        const auto out = Render(m, 1000);
        // Linear interpolation of a ramp is exact, so each frame shows the position.
        for (int i : {1, 17, 500, 999}) EXPECT_NEAR(out[static_cast<size_t>(i)], i * c.framesPerFrame * 1e-4, 1e-5) << i;
    }
    AudioMixer m(kRate);
    const VoiceId v = m.Play(Clip("repitched", Ramp(4000)), Settings());
    Render(m, 100);
    m.SetPitch(v, 3);
    // The new pitch applies at once, without a ramp: the first frame is still sample 100, and nine
    // steps of 3 later the last is sample 127, or 0.0127.
    EXPECT_NEAR(Render(m, 10).back(), (100 + 9 * 3) * 1e-4f, 1e-5f);
}

TEST(AudioMixer, StopFadesOutQuicklyAndForgetsTheVoice) {
    AudioMixer m(kRate);
    const VoiceId v = m.Play(Clip("stopped", Constant(4000, 0.5f)), Settings(1, true));
    Render(m, 10);
    m.Stop(v);
    m.SetVolume(v, 1);  // a stopped voice ignores further changes
    m.SetMute(v, false);
    const auto out = Render(m, 100);
    // The clip is constant and loops, so a falling output can come only from the fade, and the
    // voice would not end by itself.
    for (int i = 1; i < 100; ++i) EXPECT_LE(out[static_cast<size_t>(i)], out[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(out[kRampFrames], 0.0f);
    EXPECT_EQ(m.voiceCount(), 0);
    m.Stop(v);  // twice is harmless
    const VoiceId next = m.Play(Clip("next", Constant(100, 0.1f)), Settings());
    // Ids are not handed out again straight away, so a late command with the old id can't reach
    // the new voice.
    EXPECT_NE(next, v);
    EXPECT_NEAR(Render(m, 1).front(), 0.1f, 1e-6f);
}

TEST(AudioMixer, LimiterKeepsACrowdBelowFullScaleAndLeavesQuietSoundAlone) {
    std::vector<float> sine(800);
    // 200 Hz at 8000 frames a second is 40 samples a cycle, so 800 samples are 20 whole cycles and
    // the loop joins without a jump.
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 200 * static_cast<double>(i) / kRate));
    AudioClip tone = Clip("sine", sine);
    {
        AudioMixer m(kRate);
        for (int i = 0; i < 40; ++i) m.Play(tone, Settings(1, true));
        // The 40 voices run in phase and would add up to a peak of 40. The peak is taken from
        // frame 0 on, so the limiter has to act on the very first loud samples.
        const auto out = Render(m, 4000);
        EXPECT_LE(Peak(out), AudioMixer::kLimiterCeiling + 1e-6f);
        EXPECT_GT(Peak(out), 0.8f);  // turned down, not silenced
    }
    AudioMixer m(kRate);
    m.Play(tone, Settings(0.5f, true));
    const auto out = Render(m, 800);
    // Comparing frame by frame also shows that the limiter adds no delay to sound it leaves alone.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.5f * sine[i], 1e-6f) << i;
}

TEST(AudioMixer, EveryVoiceBusyRefusesWithOneWarningUntilOneIsFree) {
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so the old one is put back before the assertions, which
    // may leave the test early.
    LogSink previous = SetLogSink([&](LogLevel, std::string_view l) { warnings.emplace_back(l); });
    AudioMixer m(kRate);
    AudioClip clip = Clip("busy", Constant(100, 0.01f));
    std::vector<VoiceId> ids;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ids.push_back(m.Play(clip, Settings(1, true)));
    // Id 0 means the voice was refused. The second refusal must stay out of the log, or a busy
    // scene would fill it.
    EXPECT_EQ(m.Play(clip, Settings()), 0u);
    EXPECT_EQ(m.Play(clip, Settings()), 0u);
    SetLogSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("voices are busy"), std::string::npos) << warnings[0];
    m.Stop(ids[7]);
    EXPECT_EQ(m.Play(clip, Settings()), 0u);  // still fading out
    // 100 frames outlast the 40-frame fade; only rendering moves the fade on and frees the voice.
    Render(m, 100);
    EXPECT_NE(m.Play(clip, Settings()), 0u);
}

TEST(AudioMixer, ClipWithoutSamplesPlaysSilently) {
    AudioMixer m(kRate);
    // A clip registered with just a length gets a real id, so callers may go on using it, but it
    // takes up no voice in the mixer.
    const VoiceId v = m.Play(AudioClips::Register("mixer-test/length-only", 2.0f), Settings());
    EXPECT_NE(v, 0u);
    m.SetVolume(v, 0.5f);
    EXPECT_EQ(m.voiceCount(), 0);
    EXPECT_EQ(Peak(Render(m, 100)), 0.0f);
    EXPECT_EQ(m.State(v), VoiceState::Unknown);  // the source's own clock ends it
}

// Sources ask the mixer whether a voice still sounds; it does until the audio side has
// played it out (muted or not) or the game has stopped it, and pausing holds it.
TEST(AudioMixer, StateFollowsTheAudioSide) {
    AudioMixer m(kRate);
    // The last field mutes the voice from its start; it still has to run through its 100 frames
    // and end.
    const VoiceId muted = m.Play(Clip("state-muted", Constant(100, 0.3f)), {1, 1, false, true});
    const VoiceId paused = m.Play(Clip("state-paused", Constant(100, 0.3f)), Settings());
    const VoiceId stopped = m.Play(Clip("state-stopped", Constant(100, 0.3f)), Settings(1, true));
    m.SetPaused(paused, true);
    EXPECT_EQ(m.State(muted), VoiceState::Playing);  // not yet heard: the command is queued
    Render(m, 50);
    EXPECT_EQ(m.State(muted), VoiceState::Playing);
    m.Stop(stopped);
    // Stop counts at once for the caller, before a single frame of the fade has been rendered.
    EXPECT_EQ(m.State(stopped), VoiceState::Ended);
    Render(m, 100);
    EXPECT_EQ(m.State(muted), VoiceState::Ended);
    EXPECT_EQ(m.State(paused), VoiceState::Playing);
    EXPECT_EQ(m.State(0), VoiceState::Unknown);
}

TEST(AudioMixer, CommandsWaitWhileTheAudioSideIsStalled) {
    AudioMixer m(kRate);
    const VoiceId v = m.Play(Clip("stalled", Constant(4000, 0.8f)), Settings(1, true));
    // Nothing renders during this loop, so the commands pile up with no one taking them.
    for (int i = 0; i < 3000; ++i) m.SetVolume(v, (i % 10) * 0.1f);
    m.SetVolume(v, 0.25f);
    for (int block = 0; block < 4; ++block) {
        Render(m, 10);
        m.Update();
    }
    // The newest volume must win: 0.8 * 0.25 = 0.2. Had the final command been lost, the loop's
    // last value of 0.9 would give 0.72.
    EXPECT_NEAR(Render(m, 100).back(), 0.2f, 1e-6f);
}

TEST(AudioMixer, GameAndAudioThreadsRunTogether) {
    // Bursts may fill every voice for a moment; the warnings are expected here.
    LogSink previous = SetLogSink([](LogLevel, std::string_view) {});
    AudioMixer m(kRate);
    std::atomic<bool> done{false};
    float peak = 0;  // read after the join
    std::thread audio([&] {
        std::vector<float> buffer(2 * 256);
        while (!done) {
            m.Render(buffer.data(), 256);
            peak = std::max(peak, Peak(buffer));
        }
    });
    std::vector<VoiceId> playing;
    for (int i = 0; i < 3000; ++i) {
        // Replacing a clip drops the library's hold on its samples while voices still read them.
        AudioClip c = Clip("threaded" + std::to_string(i % 5), Constant(50 + i % 300, 0.3f));
        // Lengths of 50 to 349 frames, four speeds and a loop on every third voice make some
        // voices end by themselves while others need Stop.
        playing.push_back(m.Play(c, Settings(0.5f, i % 3 == 0, 1 + (i % 4) * 0.25f)));
        if (playing.size() > 40) {
            // The voice may have ended already, or its id may be 0 from a refused Play; Stop must
            // accept both.
            m.Stop(playing.front());
            playing.erase(playing.begin());
        }
        m.SetMute(playing.back(), i % 2 == 0);
        if (i % 50 == 0) std::this_thread::yield();
    }
    for (VoiceId v : playing) m.Stop(v);
    // The audio thread has to keep rendering during this wait, since the fades end only as frames
    // are rendered. The deadline turns a stuck voice into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m.voiceCount() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // The flag must be set before the join, or the audio loop would never leave.
    done = true;
    audio.join();
    SetLogSink(previous);
    EXPECT_EQ(m.voiceCount(), 0);
    EXPECT_LE(peak, AudioMixer::kLimiterCeiling + 1e-6f);
}

}  // namespace
}  // namespace eng
