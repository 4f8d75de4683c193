/*
 * Supplies a table-driven sine and two in-place buffer passes, a closing fade and peak scaling.
 */
#include "tools/soundgen/Dsp.h"

#include <array>

namespace soundgen {

namespace {
constexpr int kTableSize = 4096;

// The extra last entry closes the turn, so interpolating from index 4095 can read t[4096].
const std::array<float, kTableSize + 1>& SinTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTau * i / kTableSize));
        return t;
    }();
    return table;
}
}  // namespace

float SinCycles(double phase) {
    const auto& t = SinTable();
    const double p = (phase - std::floor(phase)) * kTableSize;
    // A tiny negative phase can round to exactly 1 above, making p 4096; the clamp then keeps t[i
    // + 1] in bounds, with f = 1.
    const int i = std::min(static_cast<int>(p), kTableSize - 1);
    const auto f = static_cast<float>(p - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

void FadeOut(std::vector<float>& x, double seconds, int sampleRate) {
    const size_t n = std::min(x.size(), static_cast<size_t>(seconds * sampleRate));
    for (size_t i = 0; i < n; ++i) {
        const double left = static_cast<double>(i) / static_cast<double>(n);  // 1 ahead of the end .. 0 at it
        x[x.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * left));
    }
}

void Normalize(std::vector<float>& x, float peak) {
    float m = 0;
    for (float v : x) m = std::max(m, std::abs(v));
    // Silence or an empty buffer stays as it is, avoiding a division by zero.
    if (m <= 0) return;
    const float g = peak / m;
    for (float& v : x) v *= g;
}

}  // namespace soundgen
