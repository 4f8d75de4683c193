#pragma once
// A scene's lighting environment: ambient light, the gradient sky and fog. One per scene
// (the first enabled one counts); a scene without one gets these defaults. Being part of
// the scene, a reload brings back the authored values.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class World;

class RenderSettings : public Component {
public:
    // Ambient light from above (the sky) and from below (the ground); normals in between
    // blend the two.
    Color ambientColor{0.50f, 0.55f, 0.62f, 1};
    Color ambientGroundColor{0.30f, 0.28f, 0.25f, 1};
    // The sky, drawn by cameras that clear to it: zenith to horizon above, ground colour
    // below, all multiplied by the tint (the day/night cycle drives the tint).
    Color skyTint{1, 1, 1, 1};
    Color skyZenithColor{0.30f, 0.52f, 0.85f, 1};
    Color skyHorizonColor{0.75f, 0.84f, 0.93f, 1};
    Color skyGroundColor{0.52f, 0.55f, 0.56f, 1};
    // Rain on the ground, 0 (dry) to 1: surfaces facing up darken and take on a sheen of
    // the sky, as wet asphalt does.
    float wetness = 0;
    // Haze towards the tinted sky behind each point, growing with the square of the way
    // from the start to the end distance; it ends at the far clip plane at the latest, so
    // the end of the view fades into the sky instead of cutting off.
    bool fog = true;
    float fogStartDistance = 60;
    float fogEndDistance = 400;

    // The first enabled settings of the current world or of `world`; null if none.
    static RenderSettings* Current();
    static RenderSettings* Find(const World& world);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
