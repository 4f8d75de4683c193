// The two pieces every loop's seam depends on.
#include "tools/soundgen/Dsp.h"

#include <gtest/gtest.h>

namespace soundgen {
namespace {

TEST(SoundGenDsp, LoopTrackWrapsWritesPastEitherEndAndOneShotDropsThem) {
    Track loop{std::vector<float>(10), true};
    // With ten samples, index 12 wraps to 2, -1 to 9 and 35 to 5. The one-shot track below keeps
    // only the write at 3.
    loop.Add(12, 1);
    loop.Add(-1, 2);
    loop.Add(35, 4);
    EXPECT_EQ(loop.samples, (std::vector<float>{0, 0, 1, 0, 0, 4, 0, 0, 0, 2}));
    Track once{std::vector<float>(10), false};
    once.Add(12, 1);
    once.Add(-1, 2);
    once.Add(3, 4);
    EXPECT_EQ(once.samples, (std::vector<float>{0, 0, 0, 4, 0, 0, 0, 0, 0, 0}));
}

TEST(SoundGenDsp, FilteredLoopIsWhatTheFilterGivesOnceTheLoopHasPlayedForAWhile) {
    Noise noise(7);
    std::vector<float> loop(2000);
    for (auto& v : loop) v = noise.White();
    std::vector<float> looped = loop;
    Svf a(300, 2, 22050);
    FilterLoop(looped, [&](float v) { return a.Low(v); });

    // A second filter with the same settings, because a filter carries state from sample to
    // sample.
    Svf b(300, 2, 22050);
    std::vector<float> steady;
    for (int pass = 0; pass < 5; ++pass)
        for (float v : loop) steady.push_back(b.Low(v));
    // Four passes let the start-up swing die away, so the fifth, samples 8000 to 9999, is
    // compared.
    for (size_t i = 0; i < loop.size(); ++i) ASSERT_NEAR(looped[i], steady[4 * loop.size() + i], 1e-5f) << i;
}

}  // namespace
}  // namespace soundgen
