#pragma once
// Picks a pedestrian's animation at start: a fixed one of four or one at random, set as
// the integer parameter "a" of the animator on its object or below it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

enum class AnimEnum : int32_t { Random = 0, Anim1 = 1, Anim2 = 2, Anim3 = 3, Anim4 = 4 };

template <>
struct eng::EnumNames<AnimEnum> {
    static constexpr std::pair<const char*, AnimEnum> values[] = {
        {"Random", AnimEnum::Random}, {"Anim1", AnimEnum::Anim1}, {"Anim2", AnimEnum::Anim2},
        {"Anim3", AnimEnum::Anim3},   {"Anim4", AnimEnum::Anim4},
    };
};

class AIScript : public eng::Component {
public:
    AnimEnum startAnimation = AnimEnum::Random;

    // 0..3: Anim1..Anim4, or a uniform draw for Random.
    int32_t ChooseAnimation();

    void OnStart() override;
};
