#pragma once
// The one place game code reaches the platform's services from:
//   eng::Services::prefs().GetInt("CLevel", 0);
//   eng::Services::analytics().CustomEvent("DiscardLevel", {{"level", 7}});
// The locator owns nothing. The app creates the real services (on main's stack, after
// parsing --data-dir and --lang) and installs them; a test installs fresh ones with
// ScopedServices. Until something is installed, each getter answers a built-in stand-in:
// a memory-only store, a device with an Unknown language, an analytics sink that drops
// everything; the first use of the stand-in store is reported once, as its values are
// lost at exit. Main thread only; nothing is constructed before main.
#include "engine/services/AnalyticsService.h"
#include "engine/services/Device.h"
#include "engine/services/PrefsStore.h"

namespace eng {

class Services {
public:
    static PrefsStore& prefs();
    static Device& device();
    static AnalyticsService& analytics();

    // Each returns the service installed before; null puts the stand-in back.
    static PrefsStore* SetPrefs(PrefsStore* p);
    static Device* SetDevice(Device* d);
    static AnalyticsService* SetAnalytics(AnalyticsService* a);
};

// Installs the given services (null leaves one as it is) and puts the previous ones back
// when it ends.
class ScopedServices {
public:
    ScopedServices(PrefsStore* prefs, Device* device, AnalyticsService* analytics);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    PrefsStore* prevPrefs_;
    Device* prevDevice_;
    AnalyticsService* prevAnalytics_;
    bool setPrefs_, setDevice_, setAnalytics_;
};

}  // namespace eng
