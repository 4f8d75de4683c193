#pragma once
// The synthesizer's building blocks: noise, oscillators, filters and a writer that wraps
// around the end of a buffer, which is what makes every loop seamless (a note that rings
// past the end sounds again at the start).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

// Deterministic white noise and random numbers (splitmix64), the same on every platform.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    uint64_t NextBits() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    float White() { return static_cast<float>(2 * Uniform() - 1); }

private:
    uint64_t state_;
};

// Sine of a phase in cycles, from a table: the music calls it tens of millions of times.
float SinCycles(double phase);

// Sawtooth with the step smoothed (polyBLEP), so it does not alias harshly. `phase` in
// [0, 1), `dt` the phase step per sample.
inline float Saw(double phase, double dt) {
    double v = 2 * phase - 1;
    if (phase < dt) {
        const double t = phase / dt;
        v -= t + t - t * t - 1;
    } else if (phase > 1 - dt) {
        const double t = (phase - 1) / dt;
        v -= t * t + t + t + 1;
    }
    return static_cast<float>(v);
}

inline float Triangle(double phase) { return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase); }

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Two-pole state-variable filter (trapezoidal), stable at any cutoff below Nyquist.
class Svf {
public:
    Svf() = default;
    Svf(double cutoffHz, double q, int sampleRate) { Set(cutoffHz, q, sampleRate); }
    void Set(double cutoffHz, double q, int sampleRate) {
        const double fc = std::clamp(cutoffHz, 10.0, 0.49 * sampleRate);
        const double g = std::tan(kPi * fc / sampleRate);
        k_ = 1 / q;
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // Runs one sample; the outputs are then in low(), band(), high().
    void Run(float x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        low_ = v2;
        band_ = v1;
        high_ = x - k_ * v1 - v2;
    }
    float Low(float x) {
        Run(x);
        return static_cast<float>(low_);
    }
    float Band(float x) {
        Run(x);
        return static_cast<float>(band_);
    }
    float High(float x) {
        Run(x);
        return static_cast<float>(high_);
    }

private:
    double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
    double low_ = 0, band_ = 0, high_ = 0;
};

// Attack-decay-sustain-release, one sample at a time: a linear attack, an exponential
// decay to the sustain level while the note is held, an exponential release after `hold`
// seconds.
class Envelope {
public:
    Envelope(double attack, double decay, double sustain, double release, double hold, int sampleRate)
        : attackStep_(1 / std::max(1.0, attack * sampleRate)),
          decayFactor_(std::exp(-1 / (decay * sampleRate))),
          releaseFactor_(std::exp(-1 / (release * sampleRate))),
          sustain_(sustain),
          holdSamples_(std::llround(hold * sampleRate)) {}
    float Next() {
        const double out = level_;
        if (sample_++ >= holdSamples_) {
            level_ *= releaseFactor_;
        } else if (attacking_) {
            level_ += attackStep_;
            if (level_ >= 1) {
                level_ = 1;
                attacking_ = false;
            }
        } else {
            level_ = sustain_ + (level_ - sustain_) * decayFactor_;
        }
        return static_cast<float>(out);
    }

private:
    double attackStep_, decayFactor_, releaseFactor_, sustain_;
    long long holdSamples_;
    long long sample_ = 0;
    double level_ = 0;
    bool attacking_ = true;
};

// A buffer whose writes past either end wrap around (for loops) or are dropped (for
// one-shots).
struct Track {
    std::vector<float> samples;
    bool wrap = false;

    int size() const { return static_cast<int>(samples.size()); }
    void Add(long long at, float v) {
        const long long n = static_cast<long long>(samples.size());
        if (at < 0 || at >= n) {
            if (!wrap) return;
            at %= n;
            if (at < 0) at += n;
        }
        samples[static_cast<size_t>(at)] += v;
    }
};

// Filters a loop as if it had always been playing: a first pass settles the filter's
// state on the loop's own end, the second writes the output, so the end still joins the
// start.
template <class Filter>
void FilterLoop(std::vector<float>& x, Filter&& f) {
    for (float v : x) f(v);
    for (float& v : x) v = f(v);
}

// Brings a ringing one-shot's last `seconds` smoothly down to silence.
void FadeOut(std::vector<float>& x, double seconds, int sampleRate);

// Scales so the largest magnitude is `peak`.
void Normalize(std::vector<float>& x, float peak);

}  // namespace soundgen
