#pragma once
// A world-space icon of the map views. While the full map is closed it turns with the
// world's player-map object, so it reads upright on the minimap that turns with the
// truck; while the full map is open it lies fixed at a set heading.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MapPlayerIcon : public eng::Component {
public:
    static constexpr float kMiniMapSize = 0.5f;

    eng::Ref<eng::Object> a;  // the world's player-map object
    eng::Ref<eng::Object> myTransform;
    bool f = false;  // fixed: the rotation is not copied

    // Fixes the icon at heading `aa` degrees, level.
    void FixMapSprite(float aa);
    void SetSize(float size);

    void OnCreate() override;
    void OnUpdate() override;
};
