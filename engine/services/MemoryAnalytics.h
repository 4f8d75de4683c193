#pragma once
// Keeps every event in memory, for tests.
#include "engine/services/AnalyticsService.h"

#include <vector>

namespace eng {

class MemoryAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };
    void CustomEvent(const std::string& name, const AnalyticsParams& params) override { events.push_back({name, params}); }

    std::vector<Event> events;
};

}  // namespace eng
