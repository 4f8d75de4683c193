#pragma once
// What the game asks of the device: its language, whether it is a phone or tablet, and
// its acceleration (in g; a phone lying face up reads (0, 0, -1)). On desktop and
// headless runs each is a plain value that the app, the input layer or a test sets.
#include "engine/math/Math.h"
#include "engine/services/SystemLanguage.h"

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

private:
    SystemLanguage language_ = SystemLanguage::Unknown;
    bool mobile_ = false;
    Vec3 acceleration_{0, 0, 0};
};

}  // namespace eng
