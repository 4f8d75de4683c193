// The game's sound effects and its two ambient loops (engine, rain).
#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Recipes.h"

#include <array>
#include <utility>

namespace soundgen::recipes {

namespace {

Track OneShot(double seconds, int sr) { return Track{std::vector<float>(static_cast<size_t>(seconds * sr)), false}; }

// Keeps partials of a tone below Nyquist, with room to spare for the device's resampler.
bool Audible(double hz, int sr) { return hz < 0.45 * sr; }

// Rounds the loudest peaks, the way a speaker cone or a horn's diaphragm does.
void Saturate(std::vector<float>& x, float drive) {
    Normalize(x, 1);
    const float norm = std::tanh(drive);
    for (float& v : x) v = std::tanh(drive * v) / norm;
}

// A decaying sine partial, added from `start` seconds.
void AddPartial(Track& t, int sr, double start, double hz, double amp, double decay, double phase = 0) {
    if (!Audible(hz, sr)) return;
    const auto from = static_cast<long long>(start * sr);
    const auto n = static_cast<long long>(6 * decay * sr);
    for (long long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / sr;
        t.Add(from + i, static_cast<float>(amp * std::exp(-s / decay)) * SinCycles(phase + hz * s));
    }
}

// A burst of filtered noise: a tick, a crack, the rattle of a part.
void AddNoiseBurst(Track& t, int sr, Noise& noise, double start, double amp, double decay, double bandHz, double q) {
    Svf band(bandHz, q, sr);
    const auto from = static_cast<long long>(start * sr);
    const auto n = static_cast<long long>(6 * decay * sr);
    for (long long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / sr;
        t.Add(from + i, band.Band(noise.White()) * static_cast<float>(amp * std::exp(-s / decay)));
    }
}

}  // namespace

std::vector<float> Engine(int sr) {
    // A six-cylinder diesel at idle, 36 firings a second. The loop holds 72 firings (12
    // whole engine cycles), so the rhythm, the uneven cylinders and every partial run on
    // across the seam; playing it faster is the engine revving.
    constexpr int kFirings = 72;
    constexpr double kFiringHz = 36;
    const int n = static_cast<int>(std::lround(kFirings / kFiringHz * sr));
    Track t{std::vector<float>(static_cast<size_t>(n)), true};
    Noise noise(101);
    constexpr std::array<double, 6> kCylinder = {1.0, 0.84, 0.95, 0.88, 1.06, 0.8};
    const double perFiring = static_cast<double>(n) / kFirings;
    for (int k = 0; k < kFirings; ++k) {
        const auto start = static_cast<long long>(std::lround(k * perFiring));
        const double amp = kCylinder[k % 6] * noise.Range(0.92, 1.08);
        const double knockHz = noise.Range(90, 118);
        Svf clatter(noise.Range(1400, 2200), 2.0, sr);
        for (int i = 0, len = static_cast<int>(0.05 * sr); i < len; ++i) {
            const double s = static_cast<double>(i) / sr;
            const double body = std::exp(-s / 0.011) * SinCycles(knockHz * s);
            const double tick = 0.35 * std::exp(-s / 0.0025) * clatter.Band(noise.White());
            t.Add(start + i, static_cast<float>(amp * (body + tick)));
        }
    }
    // The firing rate and its octave as a steady hum, plus a slow half-order wobble.
    for (int i = 0; i < n; ++i) {
        const double cycles = static_cast<double>(i) / n;  // 0..1 across the loop
        const float hum = 0.22f * SinCycles(cycles * kFirings) + 0.08f * SinCycles(cycles * 2 * kFirings + 0.3);
        const float wobble = 0.06f * SinCycles(cycles * kFirings / 2);
        t.samples[static_cast<size_t>(i)] += hum + wobble;
    }
    Svf low(1600, 0.7, sr);
    FilterLoop(t.samples, [&](float v) { return low.Low(v); });
    Svf rumble(40, 0.7, sr);  // no sub-sonic drift for small speakers to choke on
    FilterLoop(t.samples, [&](float v) { return rumble.High(v); });
    Saturate(t.samples, 1.6f);
    Normalize(t.samples, 0.7f);
    return std::move(t.samples);
}

std::vector<float> Horn(int variant, int sr) {
    struct Honk {
        double start, hold;
    };
    struct Voice {
        std::array<double, 2> hz;
        std::vector<Honk> honks;
        double seconds, bodyHz;
    };
    // A two-tone car horn, a quick double beep, and a deep long one.
    static const std::array<Voice, 3> kHorns = {{
        {{415, 523}, {{0, 0.55}}, 0.8, 950},
        {{466, 587}, {{0, 0.14}, {0.24, 0.22}}, 0.65, 1100},
        {{311, 392}, {{0, 0.85}}, 1.1, 700},
    }};
    const Voice& h = kHorns.at(static_cast<size_t>(std::clamp(variant, 1, 3) - 1));
    Track t = OneShot(h.seconds, sr);
    for (const Honk& honk : h.honks) {
        for (double hz : h.hz) {
            double phase = 0;
            Envelope env(0.012, 0.08, 0.85, 0.04, honk.hold, sr);
            const auto from = static_cast<long long>(honk.start * sr);
            for (int i = 0, len = static_cast<int>((honk.hold + 0.25) * sr); i < len; ++i) {
                const double s = static_cast<double>(i) / sr;
                // The diaphragm needs a moment to come up to pitch.
                const double f = hz * (1 - 0.03 * std::exp(-s / 0.03)) * (1 + 0.002 * SinCycles(6 * s));
                phase += f / sr;
                phase -= std::floor(phase);
                t.Add(from + i, 0.5f * env.Next() * Saw(phase, f / sr));
            }
        }
    }
    Svf body(h.bodyHz, 1.4, sr);
    Svf top(3200, 0.7, sr);
    for (float& v : t.samples) v = 0.7f * body.Band(v) + 0.5f * top.Low(v);
    Saturate(t.samples, 2.0f);
    Normalize(t.samples, 0.7f);
    return std::move(t.samples);
}

std::vector<float> Click(int sr) {
    Track t = OneShot(0.045, sr);
    Noise noise(202);
    AddPartial(t, sr, 0, 2300, 0.8, 0.0028);
    AddPartial(t, sr, 0, 640, 0.35, 0.005);
    AddNoiseBurst(t, sr, noise, 0, 0.6, 0.0007, 4000, 0.8);
    Normalize(t.samples, 0.5f);
    return std::move(t.samples);
}

std::vector<float> Win(int sr) {
    // A rising major arpeggio on a mallet tone, then the chord rings out.
    Track t = OneShot(2.4, sr);
    auto mallet = [&](double start, double note, double amp, double decay) {
        const double hz = MidiHz(note);
        AddPartial(t, sr, start, hz, amp, decay);
        AddPartial(t, sr, start, 2 * hz, amp * 0.35, decay * 0.5, 0.25);
        AddPartial(t, sr, start, 3.01 * hz, amp * 0.12, decay * 0.3);
        AddPartial(t, sr, start, 4.2 * hz, amp * 0.06, decay * 0.15);
    };
    constexpr std::array<double, 4> kRise = {72, 76, 79, 84};
    for (size_t i = 0; i < kRise.size(); ++i) mallet(0.1 * static_cast<double>(i), kRise[i], 0.5, 0.25);
    for (double note : {72.0, 76.0, 79.0, 84.0}) mallet(0.42, note, 0.3, 0.55);
    mallet(0.42, 88, 0.18, 0.4);
    FadeOut(t.samples, 0.6, sr);
    Normalize(t.samples, 0.7f);
    return std::move(t.samples);
}

std::vector<float> Fail(int sr) {
    // Three falling steps and a long low note that wavers: the mission is lost.
    Track t = OneShot(2.0, sr);
    struct Step {
        double start, note, hold;
    };
    constexpr std::array<Step, 4> kSteps = {{{0, 67, 0.22}, {0.28, 66, 0.22}, {0.56, 65, 0.22}, {0.84, 64, 0.8}}};
    for (const Step& st : kSteps) {
        const bool last = &st == &kSteps.back();
        Svf wah;
        Envelope env(0.02, 0.2, 0.7, 0.08, st.hold, sr);
        double phase = 0;
        const auto from = static_cast<long long>(st.start * sr);
        for (int i = 0, len = static_cast<int>((st.hold + 0.3) * sr); i < len; ++i) {
            const double s = static_cast<double>(i) / sr;
            const double vibrato = last ? 1 + 0.015 * SinCycles(5 * s) * std::min(1.0, s / 0.3) : 1.0;
            const double f = MidiHz(st.note - 12) * vibrato;
            phase += f / sr;
            phase -= std::floor(phase);
            if (i % 16 == 0) wah.Set(350 + 1700 * std::exp(-s / 0.18), 2.5, sr);
            t.Add(from + i, 0.5f * env.Next() * wah.Low(Saw(phase, f / sr)));
        }
    }
    Normalize(t.samples, 0.7f);
    return std::move(t.samples);
}

std::vector<float> Shot(int sr) {
    Track t = OneShot(0.8, sr);
    Noise noise(303);
    Svf crackFilter(1500, 0.7, sr);
    Svf bodyFilter;
    Svf tailFilter(900, 0.7, sr);
    double thumpPhase = 0;
    for (int i = 0; i < t.size(); ++i) {
        const double s = static_cast<double>(i) / sr;
        const float w = noise.White();
        const double crack = 1.0 * std::exp(-s / 0.005) * crackFilter.High(w);
        if (i % 8 == 0) bodyFilter.Set(300 + 4000 * std::exp(-s / 0.03), 0.8, sr);
        const double body = 0.9 * std::exp(-s / 0.05) * bodyFilter.Low(w);
        thumpPhase += (45 + 100 * std::exp(-s / 0.02)) / sr;
        const double thump = 0.9 * std::exp(-s / 0.08) * SinCycles(thumpPhase);
        const double tail = 0.25 * std::exp(-s / 0.22) * tailFilter.Low(w);
        t.samples[static_cast<size_t>(i)] = static_cast<float>(crack + body + thump + tail);
    }
    Saturate(t.samples, 2.2f);
    Normalize(t.samples, 0.95f);
    return std::move(t.samples);
}

std::vector<float> Impact(int sr) {
    Track t = OneShot(1.4, sr);
    Noise noise(404);
    Svf crunch(700, 0.8, sr);
    double phase = 0;
    for (int i = 0; i < t.size(); ++i) {
        const double s = static_cast<double>(i) / sr;
        phase += (35 + 70 * std::exp(-s / 0.04)) / sr;
        const double thump = std::exp(-s / 0.16) * SinCycles(phase);
        const double grind = 0.8 * std::exp(-s / 0.05) * crunch.Band(noise.White());
        t.samples[static_cast<size_t>(i)] = static_cast<float>(thump + grind);
    }
    // Bent sheet metal rings at a few unrelated pitches; loose bits clatter after.
    constexpr std::array<std::array<double, 3>, 4> kMetal = {{{430, 0.25, 0.35}, {1130, 0.18, 0.25},
                                                              {1870, 0.12, 0.18}, {2650, 0.08, 0.12}}};
    for (const auto& m : kMetal) AddPartial(t, sr, 0.005, m[0], m[1], m[2], noise.Uniform());
    for (int k = 0; k < 12; ++k)
        AddNoiseBurst(t, sr, noise, noise.Range(0.05, 0.45), 0.35 * noise.Uniform(), 0.004, noise.Range(1800, 3200), 3);
    FadeOut(t.samples, 0.4, sr);
    Saturate(t.samples, 1.5f);
    Normalize(t.samples, 0.9f);
    return std::move(t.samples);
}

std::vector<float> Rain(int sr) {
    // Six seconds of steady rain: hiss, a low roar and many single drops, all filtered
    // around the loop so it repeats without a seam.
    const int n = 6 * sr;
    Track t{std::vector<float>(static_cast<size_t>(n)), true};
    Noise noise(505);
    std::vector<float> hiss(static_cast<size_t>(n)), roar(static_cast<size_t>(n));
    for (auto& v : hiss) v = noise.White();
    for (auto& v : roar) v = noise.White();
    Svf hissLow(400, 0.7, sr), hissHigh(5000, 0.7, sr), roarLow(250, 0.7, sr);
    FilterLoop(hiss, [&](float v) { return hissLow.High(v); });
    FilterLoop(hiss, [&](float v) { return hissHigh.Low(v); });
    FilterLoop(roar, [&](float v) { return roarLow.Low(v); });
    for (int i = 0; i < n; ++i) {
        const double cycles = static_cast<double>(i) / n;
        // Gusts: whole numbers of swells per loop.
        const float gust = 1 + 0.15f * SinCycles(3 * cycles) + 0.1f * SinCycles(7 * cycles + 0.4);
        t.samples[static_cast<size_t>(i)] = gust * (0.35f * hiss[static_cast<size_t>(i)] + 0.9f * roar[static_cast<size_t>(i)]);
    }
    for (int k = 0; k < 6 * 140; ++k) {
        const double at = noise.Uniform() * 6;
        const double amp = 0.25 * noise.Uniform() * noise.Uniform();
        AddPartial(t, sr, at, noise.Range(1500, 4500), amp, noise.Range(0.002, 0.006), noise.Uniform());
    }
    Normalize(t.samples, 0.5f);
    return std::move(t.samples);
}

std::vector<float> Repair(int sr) {
    // Three pulls on a ratchet wrench, each a run of pawl clicks.
    Track t = OneShot(1.45, sr);
    Noise noise(606);
    for (double stroke : {0.0, 0.5, 1.0}) {
        for (int k = 0; k < 6; ++k) {
            const double at = stroke + k / 16.0 + noise.Range(-0.003, 0.003);
            const double amp = noise.Range(0.85, 1.15);
            AddNoiseBurst(t, sr, noise, at, 0.9 * amp, 0.0015, 3300, 4);
            AddPartial(t, sr, at, 1250, 0.3 * amp, 0.006);
            AddPartial(t, sr, at, 600, 0.25 * amp, 0.003);
        }
    }
    Normalize(t.samples, 0.7f);
    return std::move(t.samples);
}

std::vector<float> Buy(int sr) {
    // The drawer's clunk, then the bell.
    Track t = OneShot(1.6, sr);
    Noise noise(707);
    AddNoiseBurst(t, sr, noise, 0, 0.6, 0.015, 1500, 0.7);
    AddPartial(t, sr, 0, 120, 0.5, 0.03);
    AddNoiseBurst(t, sr, noise, 0.02, 0.2, 0.06, 1200, 1.5);
    for (auto [hz, amp] : {std::pair{2093.0, 0.5}, std::pair{2637.0, 0.3}}) {
        AddPartial(t, sr, 0.07, hz, amp, 0.45);
        AddPartial(t, sr, 0.07, 2.0 * hz, amp * 0.4, 0.35, 0.2);
        AddPartial(t, sr, 0.07, 2.76 * hz, amp * 0.3, 0.25, 0.6);
        AddPartial(t, sr, 0.07, 5.4 * hz, amp * 0.15, 0.12);
    }
    FadeOut(t.samples, 0.5, sr);
    Normalize(t.samples, 0.75f);
    return std::move(t.samples);
}

}  // namespace soundgen::recipes
