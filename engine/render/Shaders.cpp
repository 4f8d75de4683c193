/*
 * Holds the GLSL text of the render passes: lit surfaces, shadow depth, sky, final grading and
 * sprites. The lit and depth pairs read mesh vertices in the layout of Vertex, while the sky and
 * grading fragments share one fullscreen vertex stage that needs no buffers. No source has a
 * version line, so whoever compiles it must put that first, followed by the variant defines. Both
 * stages of a program need the same defines, because SHADOWS adds a varying that one writes and
 * the other reads.
 */
#include "engine/render/Shaders.h"

namespace eng::render::shaders {

// Location 2, the mesh's uv, is left out because nothing here samples a texture. The shadow
// coordinate skips the divide by w, which holds only for an orthographic light view as
// FitShadowView makes it. The fragment stage tests it against 0 to 1, so uShadowMatrix must also
// map clip space to that range.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vColor;
out float vTint;  // how far the renderer's colour tints this vertex
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadowCoord;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vWorldPos = world.xyz;
    vNormal = n;
    vColor = aColor.rgb;
    vTint = aColor.a;
#ifdef SHADOWS
    // Pushed out along the normal, so that a surface does not shadow itself.
    vShadowCoord = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

// The order matters: tint, light, wetness, emission, haze, so emission glows in the dark yet still
// fades with distance. Dither thresholds run from 1/32 to 31/32, so `kept` at 1 never discards and
// at 0 always does; pixel (1, 0) gives b = 8 and 0.53. With uSeeRadius 4, halfway along the cone r
// is 2.7: everything within 1.35 of the axis goes and everything beyond 2.7 stays. Points outside
// the shadow map count as lit. uPointCount must not pass 4, the array size and kMaxPointLights.
// The haze repeats the gradient of kSkyFragment, so change both together.
const char* const kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vColor;
in float vTint;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uCameraPosition;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uFog;  // start, 1 / (end - start), 1 when on
// Above 0: dithered away within a cone from the camera (uSeeFrom) opening to this radius at
// the point it follows (uSeeTo), so trees in the way do not hide the truck. Discarding in
// an ordered pattern needs no sorting and no blending.
uniform vec3 uSeeFrom;
uniform vec3 uSeeTo;
uniform float uSeeRadius;
#ifndef UNLIT
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;      // colour x intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uWetness;
#endif
#ifdef SHADOWS
in vec3 vShadowCoord;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowFade;  // distance where shadows begin to fade, 1 / fade length
#endif
#ifdef POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPosition[4];  // xyz, range
uniform vec3 uPointColor[4];
#endif
out vec4 fragColor;
#ifdef SHADOWS
// 1 lit, 0 in shadow. Each lookup already blends four comparisons; soft shadows take a
// rotated grid of nine, spread over about four texels, for a smooth penumbra.
float ShadowAt(vec3 c) {
#ifdef SOFT_SHADOWS
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            vec2 o = vec2(float(x) * 1.2 + float(y) * 0.35, float(y) * 1.2 - float(x) * 0.35);
            sum += textureLod(uShadowMap, vec3(c.xy + o * texel, c.z), 0.0);
        }
    return sum / 9.0;
#else
    return textureLod(uShadowMap, c, 0.0);
#endif
}
#endif
// The 4 x 4 ordered dither threshold of a pixel, in (0, 1).
float Bayer4(vec2 fragCoord) {
    ivec2 p = ivec2(fragCoord) & 3;
    int x = p.x ^ p.y;
    int b = ((x & 1) << 3) | ((p.y & 1) << 2) | (x & 2) | ((p.y >> 1) & 1);
    return (float(b) + 0.5) / 16.0;
}
void main() {
    if (uSeeRadius > 0.0) {
        vec3 along = uSeeTo - uSeeFrom;
        float t = dot(vWorldPos - uSeeFrom, along) / max(dot(along, along), 1e-4);
        if (t > 0.0 && t < 1.0) {
            // Wider towards the target; nothing fades right beside or behind it.
            float r = uSeeRadius * mix(0.35, 1.0, t);
            float kept = max(smoothstep(0.5 * r, r, distance(vWorldPos, uSeeFrom + along * t)), smoothstep(0.8, 1.0, t));
            if (kept < Bayer4(gl_FragCoord.xy)) discard;
        }
    }
    vec3 color = vColor * mix(vec3(1.0), uColor.rgb, vTint);
    float dist = distance(vWorldPos, uCameraPosition);
#ifndef UNLIT
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uSunDirection), 0.0);
#ifdef SHADOWS
    vec3 c = vShadowCoord;
    if (sun > 0.0 && all(greaterThan(c, vec3(0.0))) && all(lessThan(c, vec3(1.0)))) {
        float fade = clamp((dist - uShadowFade.x) * uShadowFade.y, 0.0, 1.0);
        sun *= mix(1.0, ShadowAt(c), uShadowStrength * (1.0 - fade));
    }
#endif
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * sun;
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosition[i].xyz - vWorldPos;
        float len = length(d);
        float falloff = clamp(1.0 - len / uPointPosition[i].w, 0.0, 1.0);
        light += uPointColor[i] * (max(dot(n, d / max(len, 1e-4)), 0.0) * falloff * falloff);
    }
#endif
    color *= light;
    // Wet ground: darker, with a sheen of the sky that grows towards grazing angles.
    float wet = uWetness * smoothstep(0.75, 0.95, n.y);
    float grazing = 1.0 - abs(dot(normalize(uCameraPosition - vWorldPos), n));
    color = mix(color, color * 0.55 + uSkyHorizon * (0.08 + 0.3 * grazing * grazing), wet);
#endif
    color += uEmission;
    // Haze: light in the middle distance, whole at the far clip, and the colour of the sky
    // right behind (as the sky shader draws it), so nothing ends in an edge.
    float t = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    vec3 dir = (vWorldPos - uCameraPosition) / max(dist, 1e-4);
    vec3 sky = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(dir.y))
                            : mix(uSkyHorizon, uSkyGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    fragColor = vec4(mix(color, sky, t * t), uColor.a);
}
)";

// Reads the position alone, from the same location as the lit shader, so the same vertex buffers
// serve both passes.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Writes no colour; the depth comes from rasterisation. There is no dither here either, so a
// surface drawn with this program fills its whole shape in the depth map even where the lit shader
// would discard it.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Drawn as three vertices without attributes: IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a
// triangle that covers the viewport with no diagonal seam. Clipping leaves vUv from 0 to 1. Depth
// comes out as exactly 1, so over a buffer cleared to 1 the test must accept equal values.
const char* const kFullscreenVertex = R"(
out vec2 vNdc;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: the sky goes behind everything
}
)";

// Takes the ray from the pixel's near point to its far point, which works for perspective and
// orthographic cameras alike; in the latter every pixel gets the same direction. The sun is a
// tight disc plus a wide glow: 5 degrees off, the first power has dropped to about 0.05 while the
// second is still 0.94.
const char* const kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float h = dir.y;
    vec3 sky = h >= 0.0 ? mix(uHorizon, uZenith, sqrt(h)) : mix(uHorizon, uGround, clamp(-h * 6.0, 0.0, 1.0));
    float s = max(dot(dir, uSunDirection), 0.0);
    sky += uSunColor * (pow(s, 800.0) * 1.5 + pow(s, 16.0) * 0.12);
    fragColor = vec4(sky, 1.0);
}
)";

// Clamps only at the end, so values pushed above 1 by exposure can still be brought back by later
// steps. Contrast turns about 0.5: at 1.2, 0.7 becomes 0.74. The vignette reaches full strength in
// the corners and half at the middle of each edge. Ones everywhere with a vignette of 0 leave the
// picture unchanged.
const char* const kPostFragment = R"(
precision mediump float;
in vec2 vNdc;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec3 uColorFilter;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform float uVignette;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb * uExposure * uColorFilter;
    c = (c - 0.5) * uContrast + 0.5;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, uSaturation);
    vec2 d = vUv - 0.5;
    c *= 1.0 - uVignette * clamp(dot(d, d) * 2.0, 0.0, 1.0);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// A streak's half length includes the half size, so size 0.2 and length 1 reach 0.6 each way and
// the ends stay soft. When the motion points almost at the camera the cross product vanishes, and
// the sprite falls back to the round billboard.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;      // -1 .. 1
layout(location = 1) in vec4 aCentreSize;  // per sprite: centre, size
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aStreak;      // unit direction, length (0: round)
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
uniform vec3 uLight;  // covering sprites (smoke) take the scene's light; glowing ones get 1
out vec2 vCorner;
out vec4 vColor;
void main() {
    float halfSize = aCentreSize.w * 0.5;
    vec3 centre = aCentreSize.xyz;
    vec3 right = uCameraRight * halfSize;
    vec3 up = uCameraUp * halfSize;
    if (aStreak.w > 0.0) {
        // Long along the motion, turned about it to face the camera.
        vec3 side = cross(aStreak.xyz, normalize(uCameraPosition - centre));
        float l = length(side);
        if (l > 1e-3) {
            right = side / l * halfSize;
            up = aStreak.xyz * (aStreak.w * 0.5 + halfSize);
        }
    }
    vCorner = aCorner;
    vColor = vec4(aColor.rgb * uLight, aColor.a);
    gl_Position = uViewProj * vec4(centre + right * aCorner.x + up * aCorner.y, 1.0);
}
)";

// Alpha falls as 1 - r²: 0.75 halfway out, 0 from the rim to the quad's corners. The colour is not
// multiplied by it, so blending must weigh by source alpha for the sprite to look round.
const char* const kSpriteFragment = R"(
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace eng::render::shaders
