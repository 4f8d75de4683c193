#pragma once
// What the game asks of the device: its language, whether it is a phone or tablet, a
// vibration motor, and its acceleration (in g; a phone lying face up reads (0, 0, -1)). On desktop and
// headless runs each is a plain value that the app, the input layer or a test sets.
#include "engine/math/Math.h"
#include "engine/services/SystemLanguage.h"

#include <functional>

namespace eng {

class Device {
public:
    Device() = default;
    explicit Device(SystemLanguage language) : language_(language) {}
    // The language from the environment (see SystemLanguageFromEnvironment).
    static Device FromEnvironment() { return Device(SystemLanguageFromEnvironment()); }

    SystemLanguage systemLanguage() const { return language_; }
    void SetSystemLanguage(SystemLanguage l) { language_ = l; }
    bool IsMobile() const { return mobile_; }
    void SetMobile(bool m) { mobile_ = m; }
    Vec3 acceleration() const { return acceleration_; }
    void SetAcceleration(const Vec3& a) { acceleration_ = a; }
    // Vibration, where the platform gives the device a motor (a phone, a gamepad): the app
    // hands over both calls; without them the device cannot vibrate.
    void SetVibration(std::function<bool()> can, std::function<void(float strength, float seconds)> vibrate) {
        canVibrate_ = std::move(can);
        vibrate_ = std::move(vibrate);
    }
    bool CanVibrate() const { return canVibrate_ && canVibrate_(); }
    void Vibrate(float strength, float seconds) const {
        if (vibrate_ && CanVibrate()) vibrate_(strength, seconds);
    }

private:
    SystemLanguage language_ = SystemLanguage::Unknown;
    bool mobile_ = false;
    Vec3 acceleration_{0, 0, 0};
    std::function<bool()> canVibrate_;
    std::function<void(float, float)> vibrate_;
};

}  // namespace eng
