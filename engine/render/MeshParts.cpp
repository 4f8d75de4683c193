/*
 * Merges a list of placed primitives into one library mesh and gives its name to the MeshRenderer
 * on the same object. Apply first looks for an identical list merged earlier, and otherwise calls
 * Build, which appends the parts one by one and shares the result. Only lists that merged without
 * errors are remembered.
 */
#include "engine/render/MeshParts.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

// Order counts and numbers are compared exactly, so the same parts listed differently are merged
// separately.
bool SameParts(const std::vector<MeshPart>& a, const std::vector<MeshPart>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const MeshPart& x = a[i];
        const MeshPart& y = b[i];
        if (x.mesh != y.mesh || x.position != y.position || x.rotation != y.rotation || x.scale != y.scale ||
            x.color != y.color || x.paint != y.paint)
            return false;
    }
    return true;
}

// Every copy of a template lists the same parts: each distinct list is merged once per run,
// so a pooled car handed out for the first time builds nothing.
struct MergedList {
    std::vector<MeshPart> parts;
    std::string name;
};
std::vector<MergedList>& MergedLists() {
    static std::vector<MergedList> lists;
    return lists;
}

// The result points into the static list, so it is good only until the next list is added.
const std::string* FindMerged(const std::vector<MeshPart>& parts) {
    for (const MergedList& m : MergedLists())
        if (SameParts(m.parts, parts) && render::MeshLibrary::Find(m.name)) return &m.name;
    return nullptr;
}

}  // namespace

std::string MeshParts::Build(const std::vector<MeshPart>& parts, std::string* error) {
    render::Mesh merged;
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshPart& p = parts[i];
        const auto mesh = render::MeshLibrary::Find(p.mesh);
        if (!mesh) {
            // Messages are joined to whatever `error` already holds, and the remaining parts are
            // still built.
            if (error) *error += (error->empty() ? "" : "; ") + ("part " + std::to_string(i) + " names no mesh \"" + p.mesh + "\"");
            continue;
        }
        // Read from the right: the part is scaled, then turned, then moved, so its position is not
        // affected by its own scale.
        const Mat4 model = glm::translate(Mat4(1), p.position) * glm::mat4_cast(math::Euler(p.rotation)) *
                           glm::scale(Mat4(1), p.scale);
        // Vertex alpha carries the paint flag: 1 lets the renderer's colour tint the part, 0 keeps
        // its own.
        merged.Append(*mesh, model, {p.color.r, p.color.g, p.color.b, p.paint ? 1.0f : 0.0f});
    }
    if (merged.positions.empty()) {
        if (error && error->empty()) *error = "no parts";
        return {};
    }
    return render::MeshLibrary::Share("parts", std::move(merged));
}

void MeshParts::OnCreate() { Apply(true); }

// A copy made ahead merges quietly: its first OnCreate finds the mesh, or says what failed.
void MeshParts::OnPrepare() { Apply(false); }

void MeshParts::Apply(bool logErrors) {
    auto* r = GetComponent<MeshRenderer>();
    // Without a renderer this goes on even for a known list, so that the lack of one is logged
    // below.
    if (const std::string* known = FindMerged(parts); known && r) {
        r->mesh = *known;
        return;
    }
    std::string error;
    const std::string name = Build(parts, &error);
    if (!error.empty() && logErrors) LogError("MeshParts on \"" + object()->Path() + "\": " + error);
    if (!r) {
        if (logErrors) LogError("MeshParts on \"" + object()->Path() + "\": no MeshRenderer to draw the parts");
        return;
    }
    if (name.empty()) return;
    r->mesh = name;
    // A list with a missing part is not remembered, so the next Apply tries again and can report
    // it.
    if (error.empty()) MergedLists().push_back({parts, name});
}

}  // namespace eng
