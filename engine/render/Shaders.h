#pragma once
// GLSL ES 3.00 sources. Kept small: the software rasteriser of CI runs them per pixel.
// The lit shader is compiled in variants by defines: UNLIT, SHADOWS, SOFT_SHADOWS, POINT_LIGHTS.
namespace eng::render::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kFullscreenVertex;  // one triangle over the viewport; vNdc, vUv
extern const char* const kSkyFragment;
extern const char* const kPostFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

constexpr int kMaxPointLights = 4;

}  // namespace eng::render::shaders
