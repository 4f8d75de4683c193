#pragma once
// Builds its object's mesh out of primitives, so a vehicle's many rigid parts are one
// vertex-coloured mesh and one draw per pass. The MeshRenderer on the same object draws it
// with its own material: the renderer's colour paints the parts marked `paint` and leaves
// the others in their own colours. Objects built from the same parts share one mesh.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace eng {

struct MeshPart {
    std::string mesh = "Box";  // a name in render::MeshLibrary
    Vec3 position{0};          // in the object's own coordinates
    Vec3 rotation{0};          // Euler degrees, as a transform's
    Vec3 scale{1};
    Color color{1, 1, 1, 1};
    bool paint = false;  // takes the renderer's colour on top of its own

    static void Describe(FieldTable<MeshPart>& f) {
        f.Field("mesh", &MeshPart::mesh);
        f.Field("position", &MeshPart::position);
        f.Field("rotation", &MeshPart::rotation);
        f.Field("scale", &MeshPart::scale);
        f.Field("color", &MeshPart::color);
        f.Field("paint", &MeshPart::paint);
    }
};

class MeshParts : public Component {
public:
    std::vector<MeshPart> parts;

    // The merged mesh's name in the library, built there if it is not yet; empty (with the
    // reason in `error`) when no part could be built. A part naming no mesh is left out
    // and named in `error`.
    static std::string Build(const std::vector<MeshPart>& parts, std::string* error);

    void OnCreate() override;
    void OnPrepare() override;  // merges ahead

private:
    void Apply(bool logErrors);
};

}  // namespace eng
