/*
 * Sends mission progress as custom events that carry the raw index as "level". Integer division
 * finds the block in the name: 23 / 10 * 10 = 20, so StartLevel(23) sends "StartLevel20-29" with
 * level 23.
 */
#include "game/state/AnalyticsManager.h"

#include "engine/services/Services.h"

#include <string>

namespace {
std::string Block(int32_t a) {
    const int64_t b = a / 10 * 10;  // wide, so that b + 9 cannot overflow
    return std::to_string(b) + "-" + std::to_string(b + 9);
}

void Send(const std::string& name, int32_t a) {
    eng::AnalyticsParams params;
    params["level"] = a;
    eng::Services::analytics().CustomEvent(name, params);
}
}  // namespace

void AnalyticsManager::StartLevel(int32_t a) { Send("StartLevel" + Block(a), a); }
void AnalyticsManager::DoneLevel(int32_t a) { Send("DoneLevel" + Block(a), a); }
void AnalyticsManager::DiscardLevel(int32_t a) { Send("DiscardLevel", a); }
