/*
 * Copies vertices and triangle indices into GPU buffers and draws them through one vertex array.
 * The first Upload creates the three GL objects and later ones only refill them, so a mesh can be
 * uploaded again at another size. Draw relies on an Upload before it. Releasing an uploaded mesh
 * calls GL too, so its destructor also needs the current context.
 */
#include "engine/render/GlMesh.h"

#include "engine/render/Mesh.h"

#include <cstddef>
#include <utility>

namespace eng::render {

GlMesh::~GlMesh() { Release(); }

GlMesh::GlMesh(GlMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)), vbo_(std::exchange(o.vbo_, 0)), ibo_(std::exchange(o.ibo_, 0)),
      indexCount_(std::exchange(o.indexCount_, 0)) {}

GlMesh& GlMesh::operator=(GlMesh&& o) noexcept {
    if (this != &o) {
        // Its own buffers go first: overwriting their names would leak them.
        Release();
        vao_ = std::exchange(o.vao_, 0);
        vbo_ = std::exchange(o.vbo_, 0);
        ibo_ = std::exchange(o.ibo_, 0);
        indexCount_ = std::exchange(o.indexCount_, 0);
    }
    return *this;
}

void GlMesh::Release() {
    // A moved-from or never uploaded mesh holds zeros, so it makes no GL call here.
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    indexCount_ = 0;
}

void GlMesh::Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        // Normalised bytes: 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
        // The vertex array remembers its index buffer and attribute layout but not the
        // GL_ARRAY_BUFFER binding, so only that one is bound again.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbound so that binding another index buffer later can't change this vertex array.
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(indices.size());
}

void GlMesh::Upload(const Mesh& mesh) {
    std::vector<Vertex> v(mesh.positions.size());
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].position = mesh.positions[i];
        // Read unchecked: the mesh needs one normal per position, as Mesh::Finish leaves it.
        v[i].normal = mesh.normals[i];
        if (!mesh.uvs.empty()) v[i].uv = mesh.uvs[i];
        if (!mesh.colors.empty()) v[i].color = PackColor(mesh.colors[i]);
    }
    Upload(v, mesh.indices);
}

void GlMesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace eng::render
