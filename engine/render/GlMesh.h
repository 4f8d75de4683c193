#pragma once
// Vertices and indices in GPU buffers, with the vertex array that reads them.
#include "engine/render/StaticBatch.h"

#include <GLES3/gl3.h>

#include <vector>

namespace eng::render {

struct Mesh;

class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(GlMesh&& o) noexcept;
    GlMesh& operator=(GlMesh&& o) noexcept;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);
    void Upload(const Mesh& mesh);
    // Binds the vertex array and draws every triangle.
    void Draw() const;
    GLsizei indexCount() const { return indexCount_; }

private:
    void Release();
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace eng::render
