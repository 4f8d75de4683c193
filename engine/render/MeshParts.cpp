#include "engine/render/MeshParts.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

std::string MeshParts::Build(const std::vector<MeshPart>& parts, std::string* error) {
    render::Mesh merged;
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshPart& p = parts[i];
        const auto mesh = render::MeshLibrary::Find(p.mesh);
        if (!mesh) {
            if (error) *error += (error->empty() ? "" : "; ") + ("part " + std::to_string(i) + " names no mesh \"" + p.mesh + "\"");
            continue;
        }
        const Mat4 model = glm::translate(Mat4(1), p.position) * glm::mat4_cast(math::Euler(p.rotation)) *
                           glm::scale(Mat4(1), p.scale);
        merged.Append(*mesh, model, {p.color.r, p.color.g, p.color.b, p.paint ? 1.0f : 0.0f});
    }
    if (merged.positions.empty()) {
        if (error && error->empty()) *error = "no parts";
        return {};
    }
    return render::MeshLibrary::Share("parts", std::move(merged));
}

void MeshParts::OnCreate() {
    std::string error;
    const std::string name = Build(parts, &error);
    if (!error.empty()) LogError("MeshParts on \"" + object()->Path() + "\": " + error);
    auto* r = GetComponent<MeshRenderer>();
    if (!r) {
        LogError("MeshParts on \"" + object()->Path() + "\": no MeshRenderer to draw the parts");
        return;
    }
    if (!name.empty()) r->mesh = name;
}

}  // namespace eng
