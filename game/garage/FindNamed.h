#pragma once
// The first object of the scene with this name, at any depth, inactive ones included: the
// garage finds its viewpoints and truck models by name wherever the scene puts them.
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <string_view>

inline eng::Object* FindNamed(const eng::World& w, std::string_view name) {
    for (eng::Object* r : w.roots()) {
        if (r->destroyPending()) continue;
        if (r->name() == name) return r;
        if (eng::Object* o = r->FindDescendant(name)) return o;
    }
    return nullptr;
}
