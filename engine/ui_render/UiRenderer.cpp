/*
 * Draws the laid-out interface with OpenGL ES from two hooks of the render system: world panels
 * inside a camera's pass, screen canvases as an overlay at the end. The first hook to need it runs
 * Prepare, which lays out the world, builds the quad list and uploads vertices, indices and glyph
 * atlas; later hooks of that frame reuse the result, and the overlay hook clears the flag for the
 * next one. Layout, list and buffers thus belong together and are replaced only in Prepare.
 * Creation, drawing and destruction all need the GL context current.
 */
#include "engine/ui_render/UiRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui_render/GlyphAtlas.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {

// Text coordinates arrive in atlas pixels and are divided here, so row 512 of a 1024-high atlas
// becomes 0.5. The kind travels as a float; adding 0.5 before the cut to int absorbs rounding
// error.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aKind;
uniform mat4 uTransform;
uniform vec2 uAtlasSize;
out vec2 vUv;
out vec4 vShape;
out vec4 vColor;
flat out int vKind;
void main() {
    vKind = int(aKind + 0.5);
    vUv = vKind == 1 ? aUv / uAtlasSize : aUv;
    vShape = aShape;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// Shapes are rounded boxes measured in their own units; the derivative turns the
// distance into screen pixels, so edges stay one pixel soft at every scale. Glyphs and
// icons are signed distances (0.5 on the outline).
const char* const kFragment = R"(
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vShape;
in vec4 vColor;
flat in int vKind;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vKind == 0) {
        vec2 q = abs(vUv) - vShape.xy + vShape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        if (vShape.w > 0.0) d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
        c.a *= clamp(0.5 - d / max(fwidth(d), 1e-6), 0.0, 1.0);
    } else if (vKind == 1) {
        // shape.x grows the outline (shadows), shape.y softens it.
        float s = texture(uTexture, vUv).r;
        float w = max(fwidth(s) * 0.6, 1e-3) + vShape.y;
        float edge = 0.5 - vShape.x;
        c.a *= smoothstep(edge - w, edge + w, s);
    } else {
        c *= texture(uTexture, vUv);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace

// Holds the world and render system by reference, so both must outlive it: the destructor still
// calls the render system.
class UiRenderer::Impl {
public:
    Impl(World& w, RenderSystem& r) : world_(w), render_(r) {}
    ~Impl() {
        // The hooks capture this object and must go before anything they use is freed.
        render_.SetHooks({});
        if (vao_) glDeleteVertexArrays(1, &vao_);
        GLuint buffers[] = {vertexBuffer_, indexBuffer_};
        // After an Init that stopped early these names are still 0, which glDeleteBuffers ignores.
        glDeleteBuffers(2, buffers);
        if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    }

    bool Init(std::string& error) {
        GlyphAtlas& atlas = GlyphAtlas::Shared();
        if (!atlas.hasFonts()) {
            error = atlas.standardFontsError();
            return false;
        }
        if (!program_.Build(kVertex, kFragment, "", error)) {
            error = "interface shader: " + error;
            return false;
        }
        transformLoc_ = program_.Uniform("uTransform");
        atlasSizeLoc_ = program_.Uniform("uAtlasSize");
        program_.Use();
        // A sampler uniform is set on the current program and stays with it, so once is enough as
        // long as drawing binds its textures to unit 0.
        glUniform1i(program_.Uniform("uTexture"), 0);

        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // The index buffer binding is stored in the vertex array, so binding vao_ brings it back.
        // The GL_ARRAY_BUFFER binding is not; the attribute pointers below only remember which
        // buffer was bound when they were set.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
        glEnableVertexAttribArray(3);
        // Normalised, so bytes 0..255 reach the shader as 0..1.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, kind)));
        glBindVertexArray(0);

        // Installed last, once all that the hooks use exists; a failed Init returns before this.
        RenderHooks hooks;
        hooks.inCamera = [this](const Camera& c, const Mat4& viewProj) { DrawWorldCanvases(c, viewProj); };
        hooks.overlay = [this](glm::ivec2 size) { DrawScreenCanvases(size); };
        render_.SetHooks(std::move(hooks));
        return true;
    }

    UiDrawOptions options_;
    UiLayout layout_;
    UiRenderStats stats_;

private:
    // Once per frame, at the first hook: lay out, build and upload.
    void Prepare(glm::ivec2 screen) {
        // Several cameras may call in one frame; the first call does the work and its screen size
        // holds for the rest.
        if (prepared_) return;
        prepared_ = true;
        layout_.Build(world_, screen);
        GlyphAtlas& atlas = GlyphAtlas::Shared();
        BuildDrawList(layout_, atlas, options_, list_);
        // After the list is built, so that whatever the builder changed in the atlas is in the
        // texture before this frame's text is drawn.
        UploadAtlas(atlas);
        // Reset here and not per hook, so drawCalls adds up over the cameras and the overlay.
        stats_ = {};
        stats_.quads = list_.quadCount();
        stats_.canvases = static_cast<int>(list_.canvases.size());
        if (list_.vertices.empty()) return;
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // Giving the buffer new storage lets the driver keep the old one for draws still in flight
        // instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.vertices.size() * sizeof(UiVertex)),
                     list_.vertices.data(), GL_STREAM_DRAW);
        const uint32_t quads = list_.quadCount();
        // Indices depend only on a quad's number, so they are rewritten only when there are more
        // quads than before. Growth at least doubles: a capacity of 100 becomes 200 at 101 quads,
        // but 500 at 500.
        if (quads > indexQuads_) {
            indexQuads_ = std::max(quads, indexQuads_ * 2);
            std::vector<uint32_t> indices;
            indices.reserve(static_cast<size_t>(indexQuads_) * 6);
            // Two triangles share the edge between corners 1 and 2; quad 3 gives 12, 13, 14 and
            // 14, 13, 15. With 32-bit indices a list may pass 16384 quads, where 16-bit ones would
            // run out.
            for (uint32_t q = 0; q < indexQuads_; ++q)
                for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(q * 4 + k);
            // Reaches indexBuffer_ through the vertex array bound above; unbinding that first
            // would send the data elsewhere.
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
        }
        glBindVertexArray(0);
    }

    void UploadAtlas(GlyphAtlas& atlas) {
        glActiveTexture(GL_TEXTURE0);
        if (!atlasTexture_) {
            glGenTextures(1, &atlasTexture_);
            glBindTexture(GL_TEXTURE_2D, atlasTexture_);
            // The default minifying filter expects mipmaps, and without them the texture would be
            // incomplete and sample as black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (atlasVersion_ == atlas.version()) return;
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        // Rows are one byte per pixel with no padding; the default alignment of 4 would skew the
        // image at widths not divisible by 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A new height needs new storage and the whole image. atlasHeight_ starts at 0, so the
        // first upload comes this way too.
        if (atlasHeight_ != atlas.height()) {
            atlasHeight_ = atlas.height();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.pixels().data());
        } else if (atlas.dirtyBottom() > atlas.dirtyTop()) {
            // Whole rows are sent, dirtyBottom excluded: rows 40 to 56 of a 1024-wide atlas are 16
            // rows starting at byte 40960.
            const int top = atlas.dirtyTop();
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, atlas.width(), atlas.dirtyBottom() - top, GL_RED, GL_UNSIGNED_BYTE,
                            atlas.pixels().data() + static_cast<size_t>(top) * static_cast<size_t>(atlas.width()));
        }
        atlas.MarkClean();
        atlasVersion_ = atlas.version();
    }

    void DrawWorldCanvases(const Camera& camera, const Mat4& viewProj) {
        if (!camera.targetTexture.empty()) return;  // maps and mirrors show the world, not its panels
        // The window's size, as screen canvases share this layout with the panels.
        Prepare(Camera::screenSize());
        // The pointers lead into list_.canvases, which stays unchanged until the next Prepare.
        std::vector<std::pair<float, const UiCanvasDraw*>> order;
        const Vec3 eye = camera.transform().position();
        for (const UiCanvasDraw& d : list_.canvases) {
            const UiCanvas& c = layout_.canvases()[d.canvas];
            if (c.worldSpace && d.batchCount > 0)
                order.emplace_back(glm::distance(c.object->transform().position(), eye), &d);
        }
        if (order.empty()) return;
        // Depth-tested panels first, then those drawn over the world; each far to near.
        const auto over = [this](const UiCanvasDraw* d) { return layout_.canvases()[d->canvas].overWorld; };
        // Blending without depth writes needs the far panel drawn first. Tested panels at 9 and 3
        // and an overWorld one at 5 come out as 9, 3, then 5. The distance is to the object's
        // position, not to the panel's nearest point.
        std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
            return over(a.second) != over(b.second) ? over(b.second) : a.first > b.first;
        });
        BeginState(true);
        bool depthTested = true;
        for (const auto& [distance, d] : order) {
            // One switch is enough, because the sort has put the overWorld panels last.
            if (depthTested && over(d)) {
                glDisable(GL_DEPTH_TEST);
                depthTested = false;
            }
            // Vertices are in the panel's plane at z 0; the object's matrix puts them in the world
            // and viewProj in clip space.
            DrawCanvas(*d, viewProj * layout_.canvases()[d->canvas].object->transform().localToWorld());
        }
        EndState();
    }

    void DrawScreenCanvases(glm::ivec2 size) {
        // Does the full work itself when no camera hook has prepared this frame. The flag is
        // cleared before the size check, so an empty screen does not keep an old layout.
        Prepare(size);
        prepared_ = false;  // the next frame lays out afresh
        if (size.x <= 0 || size.y <= 0) return;
        // Screen pixels from the bottom left onto clip space.
        const Mat4 toClip = glm::translate(Mat4(1), Vec3(-1, -1, 0)) *
                            glm::scale(Mat4(1), Vec3(2.0f / static_cast<float>(size.x), 2.0f / static_cast<float>(size.y), 1));
        // GL state is touched only once a screen canvas has something to draw.
        bool begun = false;
        for (const UiCanvasDraw& d : list_.canvases) {
            if (layout_.canvases()[d.canvas].worldSpace || d.batchCount == 0) continue;
            if (!begun) {
                // A camera may have left a viewport of another size.
                glViewport(0, 0, size.x, size.y);
                BeginState(false);
                begun = true;
            }
            DrawCanvas(d, toClip);
        }
        if (begun) EndState();
    }

    void BeginState(bool depthTested) {
        if (depthTested) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // Quads overlap within a canvas and have soft edges; drawing order settles what is on top,
        // so none may write depth.
        glDepthMask(GL_FALSE);
        // A negative scale or a panel seen from behind reverses the winding, and culling would
        // drop those quads.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over an opaque target stays 1,
        // where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program_.Use();
        // Set at each start because the atlas can change height, and the shader divides by it.
        glUniform2f(atlasSizeLoc_, static_cast<float>(GlyphAtlas::Shared().width()),
                    static_cast<float>(GlyphAtlas::Shared().height()));
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
    }

    // Puts back fixed values, not those found by BeginState: blending off, depth test, depth
    // writes and culling on.
    void EndState() {
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    // Call between BeginState and EndState, which bind the program, vertex array and texture unit
    // used here.
    void DrawCanvas(const UiCanvasDraw& d, const Mat4& transform) {
        glUniformMatrix4fv(transformLoc_, 1, GL_FALSE, glm::value_ptr(transform));
        for (uint32_t b = d.firstBatch; b < d.firstBatch + d.batchCount; ++b) {
            const UiBatch& batch = list_.batches[b];
            GLuint texture = atlasTexture_;
            if (!batch.texture.empty()) {
                texture = render_.renderTexture(batch.texture).texture;
                if (!texture) continue;  // no camera has drawn it yet
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            // Six indices per quad, and the offset is in bytes: a batch starting at quad 10 begins
            // at index 60, byte 240.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
    }

    World& world_;
    RenderSystem& render_;
    render::GlProgram program_;
    GLint transformLoc_ = -1, atlasSizeLoc_ = -1;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, atlasTexture_ = 0;
    // Quads the index buffer has room for; it never shrinks.
    uint32_t indexQuads_ = 0;
    int atlasHeight_ = 0;
    uint64_t atlasVersion_ = 0;
    UiDrawList list_;
    bool prepared_ = false;
};

UiRenderer::UiRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
UiRenderer::~UiRenderer() = default;

std::unique_ptr<UiRenderer> UiRenderer::Create(World& world, RenderSystem& render, std::string& error) {
    auto impl = std::make_unique<Impl>(world, render);
    // On failure error says why, and leaving the function destroys the Impl together with whatever
    // GL objects it had made.
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(impl)));
}

void UiRenderer::SetPressedQuery(std::function<bool(const Object*)> pressed) { impl_->options_.pressed = std::move(pressed); }
// Changes through this reference show from the next Prepare on.
UiDrawStyle& UiRenderer::style() { return impl_->options_.style; }
const UiLayout& UiRenderer::layout() const { return impl_->layout_; }
// Draw calls are complete only after the overlay hook; before that they cover just the cameras
// drawn so far.
const UiRenderStats& UiRenderer::stats() const { return impl_->stats_; }

}  // namespace eng
