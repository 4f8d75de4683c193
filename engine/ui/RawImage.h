#pragma once
#include "engine/core/Component.h"

#include <string>

namespace eng {

// A texture shown as is, e.g. a render texture of the map camera.
class RawImage : public Component {
public:
    std::string texture;
};

}  // namespace eng
