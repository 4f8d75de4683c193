#pragma once
// Mission progress reported to the analytics service. `a` is the 0-based mission index
// (CLevel); start and delivery names carry its block of ten, e.g. "StartLevel20-29".
#include <cstdint>

class AnalyticsManager {
public:
    static void StartLevel(int32_t a);
    static void DoneLevel(int32_t a);
    // A failed mission skipped after a rewarded video.
    static void DiscardLevel(int32_t a);
};
