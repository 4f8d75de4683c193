#pragma once
// Switches the halo on its object on and off, every `timer` seconds of game time.
#include "engine/core/Component.h"
#include "engine/render/Halo.h"

class HaloBlinker : public eng::Component {
public:
    float timer = 5;
    eng::Ref<eng::Halo> go;
    bool a = false;  // whether the halo was last switched on

    void OnStart() override;
};
