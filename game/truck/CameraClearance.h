#pragma once
// Keeps a follow camera out of buildings, walls and the ground: a sphere a little wider
// than the camera's near plane is cast from the point the camera looks at towards where
// the camera wants to be. Something in the way pulls the camera in at once; when the way
// clears it eases back out, so a corner flicking past does not make it jump to and fro.
// Hemmed in close, it also rises over the obstacle, to look down at the truck rather than
// into its roof. Cars and cargo do not count: only the fixed world. Trees and posts (the
// see-through layer) do not pull it in either: the camera passes through them and the
// renderer dithers away what of them stands between the camera and the truck, so backing
// into kerb trees keeps the view whole instead of pressing it onto the roof.
#include "engine/math/Math.h"

namespace eng {
class Camera;
}

class CameraClearance {
public:
    static constexpr float kRadius = 0.45f;       // covers the near plane's corners
    static constexpr float kMinDistance = 1.0f;   // never nearer the aim point than this
    static constexpr float kEaseOutRate = 2.5f;   // share of the way back out per second
    static constexpr float kMaxLift = 4;          // metres it may rise over an obstacle
    static constexpr float kLiftRate = 2;         // share of the way to the wanted lift per second
    static constexpr float kSeeThroughRadius = 2.2f;  // metres round the aim point seen through

    // Tells the renderer to see through the trees between `camera` and `aim`; `on` false
    // stops it (a view that follows nothing).
    static void SeeThrough(eng::Camera* camera, const eng::Vec3& aim, bool on = true);

    // Where the camera may stand on the line from `aim` to `wanted` (raised a little
    // when the way is blocked close to the aim).
    eng::Vec3 Place(const eng::Vec3& aim, const eng::Vec3& wanted, float dt);
    // Forgets any pull and lift, so the next placement starts from the wanted spot.
    void Reset() { pull_ = lift_ = 0; }
    float pull() const { return pull_; }

private:
    float pull_ = 0;  // metres the camera stands in front of where it wants to be
    float lift_ = 0;  // metres it stands above it
};
