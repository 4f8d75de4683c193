#pragma once
// A view of the world: perspective or orthographic, drawn to the screen or to a named
// render texture. Pure data plus the projection maths, so the game can project points
// (and the traffic can ask what is on screen) in headless runs too: the screen size is
// then whatever the app set with SetScreenSize (1280 x 720 unless told).
//
// Screen points are in pixels with the origin at the bottom left; their z is the distance
// in front of the camera along its forward axis (negative behind it).
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"

#include <string>

namespace eng {

class World;

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height, metres
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;              // lower draws first; higher draws over it
    Vec4 rect{0, 0, 1, 1};        // viewport as fractions of the target: x, y, width, height
    std::string targetTexture;    // empty: the screen; else a render texture by name
    Vec2 targetTextureSize{512, 512};
    // The render texture takes the screen's shape, targetTextureSize.y pixels high (at most
    // the screen's height): for a picture that fills the screen without stretching.
    bool targetTextureMatchesScreen = false;
    int32_t cullingMask = -1;     // layers drawn, one bit per layer
    // Renderers marked seeThrough that stand between the camera and this point are
    // dithered away within a cone opening to this radius at the point (0: never), so a
    // follow camera sees its truck through the trees it backed into.
    Vec3 seeThroughTarget{0};
    float seeThroughRadius = 0;

    // The enabled camera tagged "MainCamera", else the first enabled; null if none.
    static Camera* main();
    static Camera* Main(const World& world);

    // The size of the screen in pixels, set by the render system from the window every
    // frame and by the app in headless runs.
    static void SetScreenSize(int width, int height);
    static glm::ivec2 screenSize();

    glm::ivec2 targetSize() const;  // the screen, or the render texture
    // Viewport in pixels of the target: x, y, width, height.
    Vec4 pixelRect() const;
    float aspect() const;
    // farClipPlane, or the quality settings' override for the main camera.
    float effectiveFarClipPlane() const;

    // For the graphics API: the world (left-handed) goes into right-handed clip space.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // `screen` in pixels, z = distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the pixel.
    render::Ray ScreenPointToRay(const Vec2& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

// The view matrix of a viewer at `position` turned by `rotation`: z is negated, so that
// the view looks down -z as the graphics API expects.
Mat4 ViewMatrixFor(const Vec3& position, const Quat& rotation);

}  // namespace eng
