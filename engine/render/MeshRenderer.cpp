/*
 * Resolves the renderer's mesh name to a library mesh and caches it, looking it up again only when
 * the name or the library version changes. While enabled, the renderer is listed in its world's
 * registry.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

const std::shared_ptr<const render::Mesh>& MeshRenderer::sharedMesh() const {
    const uint64_t v = render::MeshLibrary::version();
    if (resolvedVersion_ != v || resolvedName_ != mesh) {
        // Warns once per name: a version change alone repeats the lookup silently. Library
        // versions start at 1, so 0 means nothing was resolved yet.
        const bool renamed = resolvedName_ != mesh || resolvedVersion_ == 0;
        resolvedName_ = mesh;
        resolvedVersion_ = v;
        mesh_ = render::MeshLibrary::Find(mesh);
        if (!mesh_ && renamed) {
            std::string known;
            for (const std::string& n : render::MeshLibrary::Names()) known += (known.empty() ? "" : ", ") + n;
            LogWarning("MeshRenderer on \"" + object()->Path() + "\": no mesh named \"" + mesh +
                       "\" (known: " + known + ")");
        }
    }
    return mesh_;
}

render::Aabb MeshRenderer::worldBounds() const {
    const auto& m = sharedMesh();
    // Without a mesh the box is empty, which Frustum::Intersects rejects.
    return m ? m->bounds.Transformed(transform().localToWorld()) : render::Aabb::Empty();
}

void MeshRenderer::OnEnable() { render::RenderRegistry::For(world()).renderers.Add(this, registrySlot_); }

void MeshRenderer::OnDisable() {
    if (auto* r = render::RenderRegistry::Find(world())) {
        r->renderers.Remove(registrySlot_);
        render::RenderRegistry::ReleaseIfEmpty(world());
    }
}

}  // namespace eng
