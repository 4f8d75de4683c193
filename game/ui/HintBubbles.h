#pragma once
// Short driving hints on the world interface's bubble: one on every fifth hit of a run,
// and one the first time a hit leaves the truck at its minimum health.
#include <array>
#include <cstdint>

class HintBubbles {
public:
    static constexpr std::array<int32_t, 5> kHitHintIds{135, 136, 137, 138, 139};
    static constexpr int32_t kDamageHintId = 148;
    static constexpr int32_t kHitsPerHint = 5;

    static inline int32_t hitC = 0;  // hits toward the next hit hint; kept across scenes

    static void ShowHitBubble();
    static void ShowDamageBubble();
};
