/*
 * Checks, completes and merges triangle meshes, and computes the boxes around them. Arrays from
 * elsewhere should pass Validate before Finish, because the normals are computed by indexing
 * positions without range checks. Append only grows the arrays, so the bounds are out of date
 * until Finish or RecalculateBounds runs.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <limits>

namespace eng::render {

Aabb Aabb::Empty() {
    const float inf = std::numeric_limits<float>::infinity();
    // Inside out, so the first point encapsulated becomes both corners.
    return {Vec3(inf), Vec3(-inf)};
}

void Aabb::Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Aabb::Encapsulate(const Aabb& b) {
    // The infinite corners of an empty box would otherwise stretch this one to infinity.
    if (b.empty()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
}

Aabb Aabb::Transformed(const Mat4& m) const {
    if (empty()) return *this;
    // Centre and half-size through the matrix: the half-size grows by |M| (Arvo's method).
    const Vec3 c = Vec3(m * Vec4(center(), 1));
    const Vec3 e = extents();
    // Absolute values keep the terms from cancelling: half-sizes of 1 turned 45 degrees about Y
    // give 0.707 + 0.707 = 1.414 along X.
    Vec3 half(0);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) half[row] += std::abs(m[col][row]) * e[col];
    return {c - half, c + half};
}

std::string Mesh::Validate() const {
    const size_t n = positions.size();
    if (n == 0) return "the mesh has no vertices";
    if (!normals.empty() && normals.size() != n)
        return std::to_string(normals.size()) + " normals for " + std::to_string(n) + " positions";
    if (!uvs.empty() && uvs.size() != n)
        return std::to_string(uvs.size()) + " uvs for " + std::to_string(n) + " positions";
    if (indices.empty() || indices.size() % 3 != 0)
        return std::to_string(indices.size()) + " indices: need a positive multiple of 3 (one triangle per 3)";
    if (!colors.empty() && colors.size() != n)
        return std::to_string(colors.size()) + " colors for " + std::to_string(n) + " positions";
    // Must hold before anything indexes positions: with 4 vertices the largest index allowed is 3.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + " but there are only " +
                   std::to_string(n) + " vertices";
    // One NaN or infinity would spoil the bounds, and with them the culling.
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(positions[i].x) || !std::isfinite(positions[i].y) || !std::isfinite(positions[i].z))
            return "position " + std::to_string(i) + " is not a finite number";
    return {};
}

void Mesh::Finish() {
    if (normals.size() != positions.size()) RecalculateNormals();
    // A mesh is kept for the whole run once finished: no room left over from building it.
    positions.shrink_to_fit();
    normals.shrink_to_fit();
    uvs.shrink_to_fit();
    colors.shrink_to_fit();
    indices.shrink_to_fit();
    RecalculateBounds();
}

void Mesh::Append(const Mesh& part, const Mat4& model, const Color& color) {
    // The inverse transpose keeps normals perpendicular to their surface when the scale differs
    // between axes.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    // Taken before any vertex is added: the part's index 0 lands here.
    const auto base = static_cast<uint32_t>(positions.size());
    for (size_t i = 0; i < part.positions.size(); ++i) {
        positions.push_back(Vec3(model * Vec4(part.positions[i], 1)));
        const Vec3 n = normalMatrix * part.normals[i];
        const float len = glm::length(n);
        // A normal of zero length can't be normalised, so it becomes straight up.
        normals.push_back(len > 0 ? n / len : Vec3(0, 1, 0));
        colors.push_back(color);
    }
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        // Mirroring reverses the winding, so two corners swap: with base 8, triangle (0, 1, 2)
        // becomes (8, 10, 9) instead of (8, 9, 10).
        indices.insert(indices.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Not normalised: longer for bigger triangles, which weights the mean by area.
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices in no triangle, or only in ones without area, sum to about zero and get
        // straight up.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
}

void Mesh::RecalculateBounds() {
    bounds = Aabb::Empty();
    for (const Vec3& p : positions) bounds.Encapsulate(p);
}

}  // namespace eng::render
