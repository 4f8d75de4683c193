#pragma once
// Turns its object round and round about one axis, `rotateSpeed` turns a second, in
// world space or (with `local`) in the object's own frame.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

enum class RotationAxis : int32_t { x = 0, y = 1, z = 2 };

template <>
struct eng::EnumNames<RotationAxis> {
    static constexpr std::pair<const char*, RotationAxis> values[] = {
        {"x", RotationAxis::x}, {"y", RotationAxis::y}, {"z", RotationAxis::z}};
};

class Spinner : public eng::Component {
public:
    eng::Ref<eng::Object> go;  // empty: its own object
    RotationAxis rotationAxis = RotationAxis::x;
    float rotateSpeed = 1;  // turns per second; 0 stands still, below 0 turns the other way
    bool local = false;

    void OnStart() override;
};
