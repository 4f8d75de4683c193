/*
 * Returns the other object's tag by reference, hence the static empty fallback.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Object.h"

namespace eng {

const std::string& Collision::tag() const {
    static const std::string none;
    return object ? object->tag() : none;
}

}  // namespace eng
