#include "engine/services/Services.h"

#include "engine/core/Log.h"

#include <utility>

namespace eng {
namespace {

class DroppingAnalytics : public AnalyticsService {
public:
    void CustomEvent(const std::string&, const AnalyticsParams&) override {}
};

PrefsStore* gPrefs = nullptr;
Device* gDevice = nullptr;
AnalyticsService* gAnalytics = nullptr;

// Stand-ins are built on first use, never during static initialisation.
PrefsStore& StandInPrefs() {
    static PrefsStore p;
    static bool reported = false;
    if (!reported) LogWarning("preferences: no store installed; values live in memory only");
    reported = true;
    return p;
}

}  // namespace

PrefsStore& Services::prefs() { return gPrefs ? *gPrefs : StandInPrefs(); }

Device& Services::device() {
    static Device standIn;
    return gDevice ? *gDevice : standIn;
}

AnalyticsService& Services::analytics() {
    static DroppingAnalytics standIn;
    return gAnalytics ? *gAnalytics : standIn;
}

PrefsStore* Services::SetPrefs(PrefsStore* p) { return std::exchange(gPrefs, p); }
Device* Services::SetDevice(Device* d) { return std::exchange(gDevice, d); }
AnalyticsService* Services::SetAnalytics(AnalyticsService* a) { return std::exchange(gAnalytics, a); }

ScopedServices::ScopedServices(PrefsStore* prefs, Device* device, AnalyticsService* analytics)
    : prevPrefs_(prefs ? Services::SetPrefs(prefs) : nullptr),
      prevDevice_(device ? Services::SetDevice(device) : nullptr),
      prevAnalytics_(analytics ? Services::SetAnalytics(analytics) : nullptr),
      setPrefs_(prefs),
      setDevice_(device),
      setAnalytics_(analytics) {}

ScopedServices::~ScopedServices() {
    if (setPrefs_) Services::SetPrefs(prevPrefs_);
    if (setDevice_) Services::SetDevice(prevDevice_);
    if (setAnalytics_) Services::SetAnalytics(prevAnalytics_);
}

}  // namespace eng
