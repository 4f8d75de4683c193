#pragma once
#include "engine/core/Object.h"

namespace eng {

class World;

// Copies a prototype hierarchy into a new detached prototype under `parent` (or a new
// detached root), the way World::Instantiate copies into the scene: components through
// their field tables, references inside the copied hierarchy remapped to the copy.
// Throws FieldError for a component whose type is not registered; nothing is left behind.
Object* CopyPrototype(World& world, const Object& source, Object* parent);

}  // namespace eng
