// The street's own sounds: a passing car's engine and the two warnings a gunner gives
// when it spots the truck.
#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Recipes.h"

#include <array>
#include <utility>

namespace soundgen::recipes {

std::vector<float> CarHum(int sr) {
    // A small four-cylinder petrol engine at a steady cruise: 50 firings a second, softer
    // and higher than the truck's diesel. The loop holds whole firings and whole cycles of
    // every partial, so it joins without a seam; pitch follows the car's speed.
    constexpr int kFirings = 75;
    constexpr double kFiringHz = 50;
    const int n = static_cast<int>(std::lround(kFirings / kFiringHz * sr));
    Track t{std::vector<float>(static_cast<size_t>(n)), true};
    Noise noise(211);
    constexpr std::array<double, 4> kCylinder = {1.0, 0.9, 0.97, 0.86};
    const double perFiring = static_cast<double>(n) / kFirings;
    for (int k = 0; k < kFirings; ++k) {
        const auto start = static_cast<long long>(std::lround(k * perFiring));
        const double amp = kCylinder[k % 4] * noise.Range(0.94, 1.06);
        for (int i = 0, len = static_cast<int>(0.03 * sr); i < len; ++i) {
            const double s = static_cast<double>(i) / sr;
            t.Add(start + i, static_cast<float>(amp * std::exp(-s / 0.008) * SinCycles(140 * s)));
        }
    }
    Svf hiss(2500, 0.8, sr);
    for (int i = 0; i < n; ++i) {
        const double cycles = static_cast<double>(i) / n;
        const float hum = 0.3f * SinCycles(cycles * kFirings) + 0.12f * SinCycles(cycles * 2 * kFirings + 0.2) +
                          0.05f * SinCycles(cycles * 3 * kFirings + 0.5);
        t.samples[static_cast<size_t>(i)] += hum + 0.03f * hiss.Band(noise.White());  // tyres on the road
    }
    Svf low(1200, 0.7, sr);
    FilterLoop(t.samples, [&](float v) { return low.Low(v); });
    Svf rumble(50, 0.7, sr);
    FilterLoop(t.samples, [&](float v) { return rumble.High(v); });
    Normalize(t.samples, 0.6f);
    return std::move(t.samples);
}

std::vector<float> GunCock(int sr) {
    // A rifle's bolt pulled back and pushed home: two metal clacks with a slide between.
    Track t{std::vector<float>(static_cast<size_t>(0.55 * sr)), false};
    Noise noise(307);
    const auto clack = [&](double at, double amp, double bandHz) {
        Svf ring(bandHz, 6, sr);
        Svf body(bandHz / 3, 1.5, sr);
        const auto from = static_cast<long long>(at * sr);
        for (int i = 0, len = static_cast<int>(0.08 * sr); i < len; ++i) {
            const double s = static_cast<double>(i) / sr;
            const float w = noise.White();
            t.Add(from + i, static_cast<float>(amp * (std::exp(-s / 0.004) * body.Band(w) +
                                                      0.6 * std::exp(-s / 0.02) * ring.Band(w))));
        }
    };
    clack(0.02, 1.0, 3200);
    Svf slide(1800, 1.2, sr);
    for (int i = static_cast<int>(0.05 * sr), end = static_cast<int>(0.2 * sr); i < end; ++i)
        t.Add(i, 0.25f * slide.Band(noise.White()));
    clack(0.23, 1.2, 2600);
    clack(0.26, 0.5, 4100);
    FadeOut(t.samples, 0.1, sr);
    Normalize(t.samples, 0.8f);
    return std::move(t.samples);
}

std::vector<float> Whistle(int sr) {
    // A sharp two-note whistle, up then down: a lookout calling the others.
    Track t{std::vector<float>(static_cast<size_t>(0.9 * sr)), false};
    Noise noise(401);
    double phase = 0;
    for (int i = 0; i < t.size(); ++i) {
        const double s = static_cast<double>(i) / sr;
        const double hz = s < 0.35 ? 1500 + 900 * (s / 0.35) : 2400 - 1100 * std::min(1.0, (s - 0.45) / 0.4);
        phase += (hz * (1 + 0.004 * SinCycles(6 * s))) / sr;
        const double gap = s > 0.35 && s < 0.45 ? 0.15 : 1.0;
        const double env = std::min(1.0, s / 0.02) * std::min(1.0, (0.9 - s) / 0.1) * gap;
        t.samples[static_cast<size_t>(i)] = static_cast<float>(env * (SinCycles(phase) + 0.05 * noise.White()));
    }
    FadeOut(t.samples, 0.05, sr);
    Normalize(t.samples, 0.7f);
    return std::move(t.samples);
}

}  // namespace soundgen::recipes
