/*
 * Copies a prototype tree in two passes. The first, CopyInto, walks the source and creates each
 * object and component, noting every old-to-new pair in one remap table. The second copies field
 * values through the type tables, so a reference can point at a copy made later in the walk.
 */
#include "engine/content/PrototypeCopy.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <utility>
#include <vector>

namespace eng {

namespace {

using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

void CopyInto(World& world, const Object& src, Object& dst, RemapTable& map, ComponentPairs& comps) {
    dst.SetTag(src.tag());
    dst.SetActive(src.activeSelf());
    dst.transform().SetLocalPosition(src.transform().localPosition());
    dst.transform().SetLocalRotation(src.transform().localRotation());
    dst.transform().SetLocalScale(src.transform().localScale());
    // Entered for objects as well as components, so a field that refers to either kind can be
    // remapped.
    map[&src] = &dst;
    for (auto& c : src.components()) {
        if (c->destroyPendingFlag()) continue;
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->create) throw FieldError("cannot copy a component of unregistered type on \"" + src.Path() + "\"");
        Component* copy = dst.AddComponent(info->create());
        copy->SetEnabled(c->enabled());
        map[c.get()] = copy;
        comps.emplace_back(c.get(), copy);
    }
    // Objects and components already awaiting destruction are skipped, so they get no entry in the
    // map.
    for (const Object* child : src.children())
        if (!child->destroyPending()) CopyInto(world, *child, *world.CreatePrototype(child->name(), &dst), map, comps);
}

}  // namespace

Object* CopyPrototype(World& world, const Object& source, Object* parent) {
    Object* root = world.CreatePrototype(source.name(), parent);
    RemapTable map;
    ComponentPairs comps;
    try {
        CopyInto(world, source, *root, map, comps);
    } catch (...) {
        // Discarding the root drops the partly built tree before the error reaches the caller.
        world.DiscardPrototype(root);
        throw;
    }
    // Fields last, once every copied object exists to be remapped to.
    for (auto& [src, dst] : comps)
        for (auto& f : src->typeInfo()->fields) f.copy(src, dst, map);
    return root;
}

}  // namespace eng
