#pragma once
// The engine and its automatic gearbox: from the driven wheels' spin and the pedal to the
// torque that reaches the wheels. The settings are passed on every call, so a template or
// an upgrade may change them at any moment.
#include <span>

namespace eng {

struct EngineSettings {
    float torque = 400;  // N·m at the peak of the curve
    float minRPM = 900;  // idle; below it the clutch slips
    float maxRPM = 5500; // the limiter cuts the torque here
    std::span<const float> gearRatios;  // first gear first
    float reverseRatio = 3.2f;
    float finalDriveRatio = 3.5f;
};

class Gearbox {
public:
    // Shifts for `wheelSpin` (rad/s, either direction) and returns the torque at the
    // wheels (N·m, >= 0) for a pedal of 0..1 in the forward gears or in reverse.
    float WheelTorque(const EngineSettings& s, float wheelSpin, float pedal, bool reverse);

    // 1.. forward, -1 reverse.
    int gear() const { return gear_; }
    float rpm() const { return rpm_; }
    // The engine's torque at `rpm` as a share of its peak (0 past the limiter).
    static float TorqueCurve(const EngineSettings& s, float rpm);

private:
    static float Ratio(const EngineSettings& s, int gear);
    static float Rpm(const EngineSettings& s, int gear, float wheelSpin);

    int gear_ = 1;
    float rpm_ = 0;
};

}  // namespace eng
