/*
 * Describes the render components to the type registry as pairs of a text name and a member
 * pointer, so that generic code can reach their fields without knowing the classes. One call to
 * RegisterRenderTypes makes all the entries: each RegisterComponent call passes a lambda, and the
 * lambda lists the fields to whatever visitor it is given. The enum fields also lean on the
 * EnumNames tables in the header, which turn their values into words.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Halo.h"
#include "engine/render/MeshParts.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"

namespace eng {

// Must run before content that names these components is read. The strings are what content refers
// to: a member can be renamed freely while its string stays, but a changed string cuts off content
// that uses the old one. A new member cannot be reached by name until it has a line here.
void RegisterRenderTypes() {
    // The auto parameter lets one list serve visitors of different types. Fields that change how a
    // static renderer looks also belong in MaterialKey or BatchKey and in StaticEntry; otherwise
    // renderers that differ in them would share a batch, or a change would not trigger a rebuild.
    RegisterComponent<MeshRenderer>("MeshRenderer", [](auto& f) {
        f.Field("mesh", &MeshRenderer::mesh);
        f.Field("color", &MeshRenderer::color);
        f.Field("emission", &MeshRenderer::emission);
        f.Field("unlit", &MeshRenderer::unlit);
        f.Field("transparent", &MeshRenderer::transparent);
        f.Field("castShadows", &MeshRenderer::castShadows);
        f.Field("receiveShadows", &MeshRenderer::receiveShadows);
        f.Field("isStatic", &MeshRenderer::isStatic);
        f.Field("layer", &MeshRenderer::layer);
        f.Field("seeThrough", &MeshRenderer::seeThrough);
    });
    RegisterComponent<MeshParts>("MeshParts", [](auto& f) { f.Field("parts", &MeshParts::parts); });
    RegisterComponent<Camera>("Camera", [](auto& f) {
        f.Field("orthographic", &Camera::orthographic);
        // The full vertical angle in degrees. ViewCorners halves it, so 60 gives a half height of
        // tan(30), about 0.58 m for each metre of distance.
        f.Field("fieldOfView", &Camera::fieldOfView);
        // Half the height of the view, not the whole: 5 shows 10 m from bottom to top.
        f.Field("orthographicSize", &Camera::orthographicSize);
        f.Field("nearClipPlane", &Camera::nearClipPlane);
        f.Field("farClipPlane", &Camera::farClipPlane);
        // Written by name, such as "SolidColor"; a new flag needs a row in EnumNames as well.
        f.Field("clearFlags", &Camera::clearFlags);
        f.Field("backgroundColor", &Camera::backgroundColor);
        f.Field("depth", &Camera::depth);
        f.Field("rect", &Camera::rect);
        f.Field("targetTexture", &Camera::targetTexture);
        f.Field("targetTextureSize", &Camera::targetTextureSize);
        f.Field("targetTextureMatchesScreen", &Camera::targetTextureMatchesScreen);
        f.Field("cullingMask", &Camera::cullingMask);
        f.Field("seeThroughTarget", &Camera::seeThroughTarget);
        f.Field("seeThroughRadius", &Camera::seeThroughRadius);
    });
    RegisterComponent<Light>("Light", [](auto& f) {
        // An enum with names of its own, "Directional" or "Point", as `shadows` below has "None"
        // and "Hard".
        f.Field("type", &Light::type);
        f.Field("color", &Light::color);
        f.Field("intensity", &Light::intensity);
        f.Field("range", &Light::range);
        f.Field("shadows", &Light::shadows);
        f.Field("shadowStrength", &Light::shadowStrength);
    });
    RegisterComponent<RenderSettings>("RenderSettings", [](auto& f) {
        f.Field("ambientColor", &RenderSettings::ambientColor);
        f.Field("ambientGroundColor", &RenderSettings::ambientGroundColor);
        f.Field("skyTint", &RenderSettings::skyTint);
        f.Field("wetness", &RenderSettings::wetness);
        f.Field("skyZenithColor", &RenderSettings::skyZenithColor);
        f.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
        f.Field("skyGroundColor", &RenderSettings::skyGroundColor);
        f.Field("fog", &RenderSettings::fog);
        f.Field("fogStartDistance", &RenderSettings::fogStartDistance);
        f.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    });
    RegisterComponent<PostProcessVolume>("PostProcessVolume", [](auto& f) {
        f.Field("exposure", &PostProcessVolume::exposure);
        f.Field("contrast", &PostProcessVolume::contrast);
        f.Field("saturation", &PostProcessVolume::saturation);
        f.Field("colorFilter", &PostProcessVolume::colorFilter);
        f.Field("vignette", &PostProcessVolume::vignette);
    });
    RegisterComponent<ParticleEmitter>("ParticleEmitter", [](auto& f) {
        f.Field("rate", &ParticleEmitter::rate);
        f.Field("burst", &ParticleEmitter::burst);
        f.Field("duration", &ParticleEmitter::duration);
        f.Field("lifetime", &ParticleEmitter::lifetime);
        f.Field("speed", &ParticleEmitter::speed);
        f.Field("spread", &ParticleEmitter::spread);
        f.Field("radius", &ParticleEmitter::radius);
        f.Field("size", &ParticleEmitter::size);
        f.Field("endSize", &ParticleEmitter::endSize);
        f.Field("color", &ParticleEmitter::color);
        f.Field("endColor", &ParticleEmitter::endColor);
        f.Field("gravity", &ParticleEmitter::gravity);
        f.Field("stretch", &ParticleEmitter::stretch);
        f.Field("additive", &ParticleEmitter::additive);
        f.Field("playOnEnable", &ParticleEmitter::playOnEnable);
        f.Field("maxParticles", &ParticleEmitter::maxParticles);
        f.Field("layer", &ParticleEmitter::layer);
    });
    RegisterComponent<Halo>("Halo", [](auto& f) {
        f.Field("color", &Halo::color);
        f.Field("size", &Halo::size);
        f.Field("layer", &Halo::layer);
    });
}

}  // namespace eng
