/*
 * Checks the synthesised sounds: which clips exist, how loud and long they are, whether loops join
 * cleanly, whether making them again gives the same samples, and how they reach the engine and a
 * WAV file. The fixture makes the whole set once at kRate, and its tests only read that shared
 * set. The plain tests make or register what they need themselves. Peak, Rms and JoinsWithoutAJump
 * do the measuring.
 */
#include "engine/audio/AudioClip.h"
#include "tools/soundgen/RegisterSynthesizedClips.h"
#include "tools/soundgen/SoundGen.h"
#include "tools/soundgen/Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <stdexcept>

#include <unistd.h>

namespace soundgen {
namespace {

constexpr int kRate = 22050;

// Largest absolute sample in [from, to). The end is cut to the clip's length, and an empty range
// gives 0.
float Peak(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::abs(x[i]));
    return p;
}

double Rms(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    // An empty range gives 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// The step from the last sample back to the first may be no bigger than twice the
// largest step within `window` samples on either side: a loop cut in the middle of a
// tone or a filter's swing clicks there.
testing::AssertionResult JoinsWithoutAJump(const std::vector<float>& x, size_t window = kRate / 500) {
    const size_t n = x.size();
    // The default window is 22050 / 500 = 44 samples, or 2 ms, so at least 88 samples are needed
    // for the windows at the two ends not to overlap.
    if (n < 2 * window) return testing::AssertionFailure() << "too short for a loop: " << n << " samples";
    float nearby = 0;
    for (size_t i = 1; i < window; ++i)
        nearby = std::max({nearby, std::abs(x[i] - x[i - 1]), std::abs(x[n - i] - x[n - i - 1])});
    const float seam = std::abs(x[0] - x[n - 1]);
    // The small constant lets a loop pass whose ends are almost silent, where the nearby steps are
    // close to zero.
    if (seam <= 2 * nearby + 1e-4f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "jumps by " << seam << " at the seam; nearby steps are at most " << nearby;
}

class SoundGenTest : public ::testing::Test {
protected:
    // Synthesis runs once for the suite instead of once per test.
    static void SetUpTestSuite() { clips_ = new std::vector<SynthClip>(SynthesizeAll(kRate)); }
    static void TearDownTestSuite() {
        delete clips_;
        clips_ = nullptr;
    }
    static const std::vector<SynthClip>& Clips() { return *clips_; }
    static std::vector<SynthClip>* clips_;
};
std::vector<SynthClip>* SoundGenTest::clips_ = nullptr;

TEST_F(SoundGenTest, EveryClipIsThereAudibleAndWithinFullScale) {
    const std::vector<std::string> expected = {"Engine", "Horn1",  "Horn2",  "Horn3",  "Click",  "Win",
                                               "Fail",   "Shot",   "Impact", "Rain",   "Repair", "Buy",
                                               "CarHum", "GunCock", "Whistle", "Music1", "Music2", "Music3", "Music4", "MenuMusic"};
    // The order counts too: the loop below pairs clip i with name i.
    EXPECT_EQ(ClipNames(), expected);
    ASSERT_EQ(Clips().size(), expected.size());
    const std::set<std::string> loops = {"Engine", "Rain", "CarHum", "Music1", "Music2", "Music3", "Music4", "MenuMusic"};
    for (size_t i = 0; i < Clips().size(); ++i) {
        const SynthClip& c = Clips()[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, expected[i]);
        EXPECT_EQ(c.sampleRate, kRate);
        EXPECT_EQ(c.loop, loops.count(c.name) == 1);
        ASSERT_FALSE(c.samples.empty());
        // Tested on its own because Peak would miss a NaN: std::max keeps its first argument when
        // the comparison with NaN is false.
        EXPECT_TRUE(std::all_of(c.samples.begin(), c.samples.end(), [](float v) { return std::isfinite(v); }));
        EXPECT_LE(Peak(c.samples), 1.0f);
        EXPECT_GT(Rms(c.samples), 0.02);
        // The match is on part of the name, so it covers MenuMusic as well as the numbered tracks.
        if (c.name.find("Music") != std::string::npos) {
            EXPECT_GE(c.seconds(), 30);
            EXPECT_LE(c.seconds(), 60);
        } else {
            EXPECT_GE(c.seconds(), 0.02);
            EXPECT_LE(c.seconds(), 6.5);
        }
        if (!c.loop) {
            // A one-shot has died away by its last sample instead of being cut off.
            const size_t tail = c.samples.size() - static_cast<size_t>(kRate / 200);
            EXPECT_LT(Peak(c.samples, tail), 0.02f * Peak(c.samples));
        }
    }
}

TEST_F(SoundGenTest, LoopsJoinWithoutAJumpAndNeverFallSilent) {
    // At 440 Hz, 1015 samples hold about 20.25 cycles, so the tone stops near its peak of 0.5 and
    // starts again at 0. Steps inside the tone are at most about 0.063, so the seam is far above
    // twice that.
    std::vector<float> cutTone(1015);
    for (size_t i = 0; i < cutTone.size(); ++i)
        cutTone[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kRate));
    EXPECT_FALSE(JoinsWithoutAJump(cutTone));  // the check does see a cut

    for (const SynthClip& c : Clips()) {
        if (!c.loop) continue;
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(JoinsWithoutAJump(c.samples));
        const auto second = static_cast<size_t>(c.sampleRate);
        // One-second windows that overlap by half, so a quiet stretch across a window's border is
        // still caught by the next one.
        for (size_t from = 0; from + second <= c.samples.size(); from += second / 2)
            EXPECT_GT(Rms(c.samples, from, from + second), 0.01) << "quiet from " << from / second << " s";
    }
}

TEST_F(SoundGenTest, SameRateGivesTheSameSamplesAndOtherRatesTheSameLengths) {
    for (const SynthClip& c : Clips()) {
        // Made alone here but as part of the whole set in the fixture, so a clip whose samples
        // depend on the clips made before it would fail.
        const SynthClip again = Synthesize(c.name, kRate);
        EXPECT_TRUE(again.samples == c.samples) << c.name << " differs when made again";
    }
    for (const char* name : {"Engine", "Click", "Music4"}) {
        const SynthClip& base = *std::find_if(Clips().begin(), Clips().end(), [&](auto& c) { return c.name == name; });
        const SynthClip fine = Synthesize(name, 48000);
        EXPECT_EQ(fine.sampleRate, 48000);
        // Lengths are whole numbers of samples, so they may differ slightly between rates; two
        // samples at the lower rate are allowed.
        EXPECT_NEAR(fine.seconds(), base.seconds(), 2.0 / kRate) << name;
        EXPECT_LE(Peak(fine.samples), 1.0f) << name;
    }
}

TEST(SoundGen, RefusesUnknownNamesAndRates) {
    // Returns the text of the std::invalid_argument that make throws, or "no error" if it throws
    // nothing. An exception of another type passes through and fails the test.
    auto message = [](auto&& make) {
        try {
            make();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([] { Synthesize("Kazoo", kRate); }).find("no clip named \"Kazoo\""), std::string::npos);
    EXPECT_NE(message([] { Synthesize("Click", 1000); }).find("8000..96000 Hz, got 1000"), std::string::npos);
    EXPECT_NE(message([] { SynthesizeAll(0); }).find("got 0"), std::string::npos);
}

TEST(SoundGen, RegisteredClipsCarryTheirSamples) {
    RegisterSynthesizedClips(kMinSampleRate);
    for (const std::string& name : ClipNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(eng::AudioClips::Has(name));
        const eng::AudioClip clip = eng::AudioClips::Get(name);
        ASSERT_NE(clip.pcm(), nullptr);
        EXPECT_EQ(clip.pcm()->sampleRate, kMinSampleRate);
        EXPECT_GT(clip.length(), 0);
        // The engine's clip length must come from the samples themselves, not from a separately
        // stored value.
        EXPECT_FLOAT_EQ(clip.length(), clip.pcm()->seconds());
    }
}

TEST(SoundGen, WavFileHoldsTheSamples) {
    const SynthClip click = Synthesize("Click", kRate);
    const auto dir = std::filesystem::temp_directory_path() / ("soundgen-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Click.wav").string();
    std::string error;
    ASSERT_TRUE(WriteWav(click, path, error)) << error;

    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The bytes are in memory by now, so the folder can go before any check fails. The last check
    // of this test relies on it being gone.
    std::filesystem::remove_all(dir);
    // A 44-byte header, then two bytes per sample for one channel of 16 bits.
    ASSERT_EQ(bytes.size(), 44 + 2 * click.samples.size());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        // WAV numbers are little-endian, so the highest byte is read first and shifted up. The
        // bytes 22 56 00 00 in hex give 0x5622, which is 22050.
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(24), static_cast<uint32_t>(kRate));
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 2 * click.samples.size());
    for (size_t i : {size_t{0}, click.samples.size() / 3, click.samples.size() - 1}) {
        // The low byte comes first. The cast to int16_t brings the sign back: FF FF is 65535
        // before it and -1 after.
        const auto s = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                            static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
        // One step of the 16-bit scale is allowed, which covers rounding as well as truncation.
        EXPECT_NEAR(s / 32767.0, click.samples[i], 1.0 / 32767) << i;
    }

    // The parent folder does not exist, so this passes only if WriteWav reports the failure and
    // does not create folders.
    EXPECT_FALSE(WriteWav(click, (dir / "missing-folder" / "x.wav").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace soundgen
