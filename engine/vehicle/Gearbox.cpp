#include "engine/vehicle/Gearbox.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * math::kPi);
// Shift up just before the limiter; shift down once the lower gear would turn below this
// share of the limit, which leaves a band wide enough that the box never hunts.
constexpr float kShiftUp = 0.9f;
constexpr float kShiftDown = 0.7f;
// Losses between the crankshaft and the wheels.
constexpr float kEfficiency = 0.85f;
}  // namespace

float Gearbox::Ratio(const EngineSettings& s, int gear) {
    if (gear < 0) return s.reverseRatio * s.finalDriveRatio;
    return s.gearRatios[static_cast<size_t>(gear - 1)] * s.finalDriveRatio;
}

float Gearbox::Rpm(const EngineSettings& s, int gear, float wheelSpin) {
    return std::abs(wheelSpin) * Ratio(s, gear) * kRadPerSecToRpm;
}

float Gearbox::TorqueCurve(const EngineSettings& s, float rpm) {
    if (rpm >= s.maxRPM || s.maxRPM <= s.minRPM) return 0;
    // A broad hump: 80 % at idle and at the limit, the full torque halfway between.
    const float u = math::InverseLerp(s.minRPM, s.maxRPM, rpm);
    return 0.8f + 0.2f * std::sin(math::kPi * u);
}

float Gearbox::WheelTorque(const EngineSettings& s, float wheelSpin, float pedal, bool reverse) {
    const int top = static_cast<int>(s.gearRatios.size());
    if (reverse) {
        gear_ = -1;
    } else if (top == 0) {
        gear_ = 1;
        rpm_ = s.minRPM;
        return 0;
    } else {
        gear_ = std::clamp(gear_, 1, top);
        while (gear_ < top && Rpm(s, gear_, wheelSpin) > kShiftUp * s.maxRPM) ++gear_;
        while (gear_ > 1 && Rpm(s, gear_ - 1, wheelSpin) < kShiftDown * s.maxRPM) --gear_;
    }
    rpm_ = std::max(Rpm(s, gear_, wheelSpin), s.minRPM);
    const float engine = s.torque * TorqueCurve(s, rpm_) * math::Clamp01(pedal);
    return std::max(0.0f, engine * Ratio(s, gear_) * kEfficiency);
}

}  // namespace eng
