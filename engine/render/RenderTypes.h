#pragma once
// Field tables of the render components, so content files can author them.
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace eng {

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<const char*, CameraClearFlags> values[] = {
        {"Skybox", CameraClearFlags::Skybox},
        {"SolidColor", CameraClearFlags::SolidColor},
        {"DepthOnly", CameraClearFlags::DepthOnly},
        {"Nothing", CameraClearFlags::Nothing},
    };
};

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<const char*, LightType> values[] = {
        {"Directional", LightType::Directional},
        {"Point", LightType::Point},
    };
};

template <>
struct EnumNames<LightShadows> {
    static constexpr std::pair<const char*, LightShadows> values[] = {
        {"None", LightShadows::None},
        {"Hard", LightShadows::Hard},
    };
};

// MeshRenderer, Camera, Light, RenderSettings, PostProcessVolume, ParticleEmitter, Halo.
void RegisterRenderTypes();

}  // namespace eng
