/*
 * Draws one world into a window with OpenGL ES 3. Each frame gathers lighting, static batches,
 * single renderers and particles once, then draws the shadow map, the cameras with render textures
 * and the cameras on the screen, and last brings the picture to the window. Programs, meshes and
 * batches stay on the GPU between frames. DrawFrame sets the depth, culling and winding state that
 * its passes share, so a camera pass that changes it must put it back for the next draw.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlMesh.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTarget.h"
#include "engine/render/Halo.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/StaticBatch.h"

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace eng {

using namespace render;

namespace {

// Metres per static batch cell: big enough for few draw calls, small enough to cull.
constexpr float kBatchCellSize = 64;
// Shadows fade out over the last part of the shadow distance instead of ending in a line.
constexpr float kShadowFadeStart = 0.8f;
// Kept apart from unit 0, which post-processing uses for the scene picture.
constexpr GLint kShadowTextureUnit = 1;

// Flags that combine into an index into lit_: shadows, soft filtering and point lights together
// give 2 + 8 + 4 = 14.
enum VariantBits { kUnlit = 1, kShadows = 2, kPointLights = 4, kSoftShadows = 8 };

// One compiled variant of the lit shader with its uniform locations. A location of -1 means the
// variant has no such uniform; the setters skip it or leave it to GL, which ignores -1.
struct LitProgram {
    GlProgram program;
    GLint model = -1, normalMatrix = -1, viewProj = -1, color = -1, emission = -1, cameraPosition = -1;
    GLint skyZenith = -1, skyHorizon = -1, skyGround = -1, fog = -1, sunDirection = -1, sunColor = -1, ambientSky = -1, ambientGround = -1;
    GLint wetness = -1;
    GLint seeFrom = -1, seeTo = -1, seeRadius = -1;
    GLint shadowMatrix = -1, shadowNormalOffset = -1, shadowMap = -1, shadowStrength = -1, shadowFade = -1;
    GLint pointCount = -1, pointPosition = -1, pointColor = -1;
    uint64_t passSerial = 0;  // the camera pass whose uniforms it holds

    void Locate() {
        const GlProgram& p = program;
        model = p.Uniform("uModel");
        normalMatrix = p.Uniform("uNormalMatrix");
        viewProj = p.Uniform("uViewProj");
        color = p.Uniform("uColor");
        emission = p.Uniform("uEmission");
        cameraPosition = p.Uniform("uCameraPosition");
        skyZenith = p.Uniform("uSkyZenith");
        skyHorizon = p.Uniform("uSkyHorizon");
        skyGround = p.Uniform("uSkyGround");
        fog = p.Uniform("uFog");
        sunDirection = p.Uniform("uSunDirection");
        sunColor = p.Uniform("uSunColor");
        ambientSky = p.Uniform("uAmbientSky");
        ambientGround = p.Uniform("uAmbientGround");
        wetness = p.Uniform("uWetness");
        seeFrom = p.Uniform("uSeeFrom");
        seeTo = p.Uniform("uSeeTo");
        seeRadius = p.Uniform("uSeeRadius");
        shadowMatrix = p.Uniform("uShadowMatrix");
        shadowNormalOffset = p.Uniform("uShadowNormalOffset");
        shadowMap = p.Uniform("uShadowMap");
        shadowStrength = p.Uniform("uShadowStrength");
        shadowFade = p.Uniform("uShadowFade");
        pointCount = p.Uniform("uPointCount");
        pointPosition = p.Uniform("uPointPosition");
        pointColor = p.Uniform("uPointColor");
        // A sampler can be set only on the program in use. The value stays with the program, so
        // once is enough.
        p.Use();
        if (shadowMap >= 0) glUniform1i(shadowMap, kShadowTextureUnit);
    }
};

// The scene's lighting for this frame, with the sun and the lights looked up.
struct Environment {
    // Borrowed from the registry for this frame. Null when no directional light is enabled;
    // sunColor then stays black and no shadow map is drawn.
    const Light* sun = nullptr;
    Vec3 sunDirection{0, 1, 0};  // towards the sun
    Vec3 sunColor{0};
    float shadowStrength = 0;
    Vec3 ambientSky{0}, ambientGround{0};
    float wetness = 0;
    Vec3 zenith{0}, horizon{0}, ground{0};
    bool fog = false;
    float fogStart = 0, fogEnd = 0;
    std::vector<const Light*> pointLights;
};

// What one camera pass shares between its draws.
struct Pass {
    // Real passes count from 1, so a fresh program's passSerial of 0 never matches and its
    // uniforms are filled on first use.
    uint64_t serial = 0;
    Mat4 viewProj{1};
    Vec3 cameraPosition{0};
    Vec3 fog{0};  // start, 1 / length, on
    Vec3 seeTo{0};
    float seeRadius = 0;
    int pointCount = 0;
    std::array<Vec4, shaders::kMaxPointLights> pointPosition{};
    std::array<Vec3, shaders::kMaxPointLights> pointColor{};
};

// A renderer drawn on its own this frame, placed once for all passes.
struct Item {
    const MeshRenderer* renderer = nullptr;
    // Points into meshes_, whose entries stay in place while others are added.
    const GlMesh* mesh = nullptr;
    Mat4 model{1};
    glm::mat3 normalMatrix{1};
    Aabb bounds;
    bool mirrored = false;
    int64_t triangles = 0;
};

struct GpuBatch {
    BatchKey key;
    Aabb bounds;
    GlMesh mesh;
    int64_t triangles = 0;
};

struct MeshEntry {
    // Weak, so that the GPU copy does not keep a mesh alive; its expiry also tells SweepMeshes
    // what to drop.
    std::weak_ptr<const Mesh> source;
    GlMesh gpu;
};

struct EmitterState {
    ParticleSimulation simulation;
    // Set again by each UpdateParticles, which also erases the states not seen in that frame, so
    // DrawSprites meets only emitters that are still registered.
    ParticleEmitter* emitter = nullptr;
    uint64_t seenFrame = 0;
};

// One sprite as the vertex buffer holds it. The order and size of the fields must match attributes
// 1 to 3, set up in Init and read by the sprite shader.
struct SpriteInstance {
    Vec4 centreSize;
    Vec4 color;
    // Unit direction of motion, then the streak's length; all zero for a plain sprite.
    Vec4 streak;
};

// Renderers drawn one by one whose bounds span fewer pixels than this are skipped.
constexpr float kMinPixels = 3;

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Clamping the point into the box gives the nearest point of the box, so the distance is 0 from
// inside.
float DistanceTo(const Aabb& box, const Vec3& p) { return glm::distance(glm::clamp(p, box.min, box.max), p); }

// Pixels that one metre covers at one metre's distance (perspective) or anywhere (orthographic).
float PixelsPerMetre(const Camera& camera, float viewportHeight) {
    // A size of 5 is half the view's height: 1000 pixels over 10 metres give 100 pixels per metre.
    if (camera.orthographic) return viewportHeight / (2 * std::max(camera.orthographicSize, 1e-3f));
    // At 90 degrees the tangent of the half angle is 1, so 1000 pixels give 500 per metre at one
    // metre; the caller divides by the depth. The clamp keeps the tangent away from zero and from
    // its pole at 90 degrees.
    return viewportHeight / (2 * std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * math::kDeg2Rad));
}
Vec3 Tinted(const Color& c, const Color& tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b}; }

// Index and generation together make the key, so an emitter that has the same index as an earlier
// one but another generation starts with no particles.
uint64_t KeyOf(const Handled& h) {
    const HandleId id = h.handleId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Acts on the program in use, so Use must come first.
void SetMat4(GLint loc, const Mat4& m) {
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(GLint loc, const Vec3& v) {
    if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
}

}  // namespace

class RenderSystem::Impl {
public:
    Impl(World& w, Window& win) : world_(w), window_(win) {}
    ~Impl() {
        // Also runs after an Init that failed before creating these. The arrays are tested for
        // zero, and glDeleteBuffers ignores zero names.
        if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
        if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
        GLuint buffers[] = {cornerBuffer_, instanceBuffer_};
        glDeleteBuffers(2, buffers);
    }

    bool Init(std::string& error);
    // With `advance` false it redraws the present moment: particles get a step of 0 seconds.
    void DrawFrame(bool advance);
    bool ReadPixels(PixelBuffer& out);
    bool ReadTarget(GLuint fbo, int width, int height, PixelBuffer& out) const;

    World& world_;
    Window& window_;
    RenderStats stats_;
    // The window's swap count when the last frame was drawn; the largest value stands for no frame
    // yet.
    uint64_t drawnAtSwap_ = std::numeric_limits<uint64_t>::max();
    // An entry appears when a camera first draws to its name. Queries from outside only look names
    // up, so a mistyped one creates nothing.
    std::map<std::string, GlTarget> renderTextures_;
    std::set<std::string> texturesAskedFor_;  // since their cameras last drew
    RenderHooks hooks_;

private:
    const GlMesh* GpuMeshOf(const std::shared_ptr<const Mesh>& mesh);
    void SweepMeshes();
    void GatherEnvironment(const RenderRegistry* reg);
    void UpdateStatics(const RenderRegistry* reg);
    void GatherItems(const RenderRegistry* reg);
    void UpdateParticles(const RenderRegistry* reg, float dt);
    void DrawShadowMap(const Camera& camera);
    void DrawCamera(const Camera& camera, const RenderRegistry& reg);
    void DrawLit(const MaterialKey& m, bool receiveShadows, bool seeThrough, const Mat4& model,
                 const glm::mat3& normalMatrix, const GlMesh& mesh, int64_t triangles);
    void DrawItem(const Item& it);
    void UsePassUniforms(LitProgram& p);
    void DrawSky(const Mat4& viewProj);
    void DrawSprites(const Camera& camera, const RenderRegistry& reg);
    void Finish(GLuint sceneFbo, int samples, const PostProcessVolume* volume, glm::ivec2 size);
    // Shadow draws pass through here too, so drawCalls includes them.
    void CountDraw(int64_t triangles) {
        ++stats_.drawCalls;
        stats_.triangles += triangles;
    }

    std::array<LitProgram, 16> lit_;
    GlProgram depth_, sky_, post_, sprite_;
    GLint depthModel_ = -1, depthLightViewProj_ = -1;
    GLuint emptyVao_ = 0, spriteVao_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
    GLint maxSamples_ = 0;
    // Set after the first failure, so that later frames neither try again nor repeat the warning.
    bool msaaFailed_ = false;

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    uint64_t meshLibraryVersion_ = 0;

    // The static renderers of this frame and those that batches_ was built from; a difference
    // between them starts a rebuild.
    std::vector<StaticEntry> staticNow_, staticBuilt_;
    std::vector<GpuBatch> batches_;
    std::vector<Item> items_;
    // Pointers into items_, so they hold only until GatherItems refills it; DrawCamera fills them
    // anew for each camera.
    std::vector<const Item*> opaque_, transparent_;
    std::vector<std::pair<float, const GpuBatch*>> visibleBatches_;

    std::unordered_map<uint64_t, EmitterState> emitters_;
    Random particleRandom_{0x9a27c1e5};  // apart from the world's, so effects never change game results
    uint64_t frame_ = 0;
    std::vector<SpriteInstance> alphaSprites_, additiveSprites_;

    // Stands in when the world has no enabled settings. It is never enabled itself, so no registry
    // lists it.
    RenderSettings defaultSettings_;
    Environment env_;
    Pass pass_;
    uint64_t passSerial_ = 0;
    // The shadow matrix, texel and distance below have meaning only while this is set;
    // DrawShadowMap writes them all.
    bool shadowActive_ = false;
    bool softShadows_ = false;
    Mat4 shadowMatrix_{1};
    float shadowTexel_ = 0;
    float shadowDistance_ = 0;
    ShadowMap shadowMap_;
    // The scene is drawn into the first when multisampling is on. The second is its single-sample
    // copy, and also the texture that post-processing reads.
    GlTarget multisampled_, resolved_;
};

// ------------------------------------------------------------------ set-up

bool RenderSystem::Impl::Init(std::string& error) {
    // The combinations DrawLit can pick: unlit stands alone, and soft shadows come only with
    // shadows. The other slots of lit_ stay unbuilt, so a new combination in DrawLit must be added
    // here.
    for (int v : {0, int(kUnlit), int(kShadows), int(kPointLights), kShadows | kPointLights, kShadows | kSoftShadows,
                  kShadows | kSoftShadows | kPointLights}) {
        std::string defines;
        if (v & kUnlit) defines += "#define UNLIT\n";
        if (v & kShadows) defines += "#define SHADOWS\n";
        if (v & kSoftShadows) defines += "#define SOFT_SHADOWS\n";
        if (v & kPointLights) defines += "#define POINT_LIGHTS\n";
        if (!lit_[v].program.Build(shaders::kLitVertex, shaders::kLitFragment, defines, error)) {
            error = "lit shader (" + (defines.empty() ? std::string("plain") : defines) + "): " + error;
            return false;
        }
        lit_[v].Locate();
    }
    struct Named {
        GlProgram* program;
        const char* vertex;
        const char* fragment;
        const char* name;
    };
    for (const Named& n : {Named{&depth_, shaders::kDepthVertex, shaders::kDepthFragment, "shadow depth"},
                           Named{&sky_, shaders::kFullscreenVertex, shaders::kSkyFragment, "sky"},
                           Named{&post_, shaders::kFullscreenVertex, shaders::kPostFragment, "post-processing"},
                           Named{&sprite_, shaders::kSpriteVertex, shaders::kSpriteFragment, "sprite"}})
        if (!n.program->Build(n.vertex, n.fragment, "", error)) {
            error = std::string(n.name) + " shader: " + error;
            return false;
        }
    depthModel_ = depth_.Uniform("uModel");
    depthLightViewProj_ = depth_.Uniform("uLightViewProj");
    post_.Use();
    // Unit 0, where Finish binds the resolved picture.
    glUniform1i(post_.Uniform("uScene"), 0);

    // Has no attributes: the sky and post-processing passes draw three vertices with no buffer
    // data behind them.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(spriteVao_);
    // In triangle strip order: lower left, lower right, upper left, upper right.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The attribute pointers below remember this buffer, so DrawSprites can refill it each time
    // without setting them up again.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Each attribute is one Vec4 of SpriteInstance, at byte offsets 0, 16 and 32.
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                              reinterpret_cast<void*>(sizeof(Vec4) * (a - 1)));
        // Steps once per sprite instead of once per vertex, so all four corners read the same
        // instance.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    return true;
}

// ------------------------------------------------------------------ the frame

void RenderSystem::Impl::DrawFrame(bool advance) {
    if (!window_.isOpen()) return;
    const glm::ivec2 size = window_.drawableSize();
    if (size.x <= 0 || size.y <= 0) return;  // minimised
    Camera::SetScreenSize(size.x, size.y);
    // The other counters start again each frame; this one runs on, so it is carried over the
    // reset.
    const int builds = stats_.staticBuilds;
    stats_ = {};
    stats_.staticBuilds = builds;
    ++frame_;

    const RenderRegistry* reg = RenderRegistry::Find(world_);
    // Comes before GatherItems, because the items point into the mesh table and erasing an entry
    // would leave them dangling.
    if (MeshLibrary::version() != meshLibraryVersion_) SweepMeshes();
    GatherEnvironment(reg);
    UpdateStatics(reg);
    GatherItems(reg);
    // Run even when only redrawing (time stands still then): it drops emitters gone since.
    UpdateParticles(reg, advance ? world_.time().deltaTime : 0.0f);

    std::vector<const Camera*> toTextures, toScreen;
    if (reg)
        for (const Camera* c : reg->cameras.items()) (c->targetTexture.empty() ? toScreen : toTextures).push_back(c);
    auto byDepth = [](const Camera* a, const Camera* b) { return a->depth < b->depth; };
    // Stable, so that cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(toTextures.begin(), toTextures.end(), byDepth);
    std::stable_sort(toScreen.begin(), toScreen.end(), byDepth);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view's z flip turns outward-facing triangles clockwise on screen

    // Shadows follow the main camera if it draws to the screen, else the first that does.
    const QualitySettings& q = QualitySettings::Get();
    // Cleared first: if no shadow map is drawn or it cannot be created, DrawLit falls back to the
    // variants without shadows.
    shadowActive_ = false;
    softShadows_ = q.shadows == ShadowQuality::Soft;
    const Camera* main = reg ? Camera::Main(world_) : nullptr;
    const Camera* shadowCamera = main && main->targetTexture.empty() ? main : (toScreen.empty() ? nullptr : toScreen[0]);
    // The light only says whether it casts shadows; how soft their edges are comes from the
    // quality level.
    if (env_.sun && env_.sun->shadows == LightShadows::Hard && q.shadows != ShadowQuality::Disable && shadowCamera &&
        env_.shadowStrength > 0)
        DrawShadowMap(*shadowCamera);

    // Requests are cleared after the loop, not inside it, so that cameras sharing a texture can
    // all draw for one request.
    std::set<std::string> drawnTextures;
    for (const Camera* c : toTextures) {
        // A texture is drawn once to begin with, then only if someone asked for it since. One that
        // nobody looks at costs no camera pass.
        if (renderTextures_.contains(c->targetTexture) && !texturesAskedFor_.contains(c->targetTexture)) continue;
        drawnTextures.insert(c->targetTexture);
        GlTarget& t = renderTextures_[c->targetTexture];
        const glm::ivec2 ts = c->targetSize();
        if (!t.Ensure(ts.x, ts.y, 0)) {
            LogError("render: cannot create render texture \"" + c->targetTexture + "\"");
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer());
        DrawCamera(*c, *reg);
    }

    for (const std::string& name : drawnTextures) texturesAskedFor_.erase(name);

    // A setting of 3 gives 2 samples and 4 or more gives 4, both limited to what the GPU offers.
    int samples = q.antiAliasing >= 2 && !msaaFailed_ ? std::min(q.antiAliasing >= 4 ? 4 : 2, int(maxSamples_)) : 0;
    if (samples < 2) samples = 0;
    const PostProcessVolume* volume = reg && !reg->volumes.empty() ? reg->volumes.items().front() : nullptr;
    // 0 is the window: without multisampling or a volume the scene is drawn straight into it.
    GLuint sceneFbo = 0;
    if (samples > 0) {
        if (multisampled_.Ensure(size.x, size.y, samples)) {
            sceneFbo = multisampled_.framebuffer();
        } else {
            LogWarning("render: multisampling is not available here; drawing without it");
            msaaFailed_ = true;
            samples = 0;
        }
    }
    if (samples == 0 && volume) {
        // Grading reads the scene as a texture, so the scene cannot go straight to the window. If
        // the target cannot be made, the frame is drawn ungraded.
        if (resolved_.Ensure(size.x, size.y, 0))
            sceneFbo = resolved_.framebuffer();
        else
            volume = nullptr;
    }
    // Buffers of a quality level no longer in use are given back (a phone's memory is tight).
    if (samples == 0) multisampled_.Release();
    // Multisampling needs this target even without a volume, for the resolve in Finish.
    if (samples == 0 && !volume) resolved_.Release();
    if (!shadowActive_) shadowMap_.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    // Cameras do the clearing, so with none the window would show whatever was left in it.
    if (toScreen.empty()) {
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* c : toScreen) DrawCamera(*c, *reg);
    Finish(sceneFbo, samples, volume, size);
    // Comes after Finish, so the overlay is not colour graded.
    if (hooks_.overlay) hooks_.overlay(size);
    // Lets ReadPixels tell whether the window's buffer still holds this frame.
    drawnAtSwap_ = window_.swapCount();
}

// Brings the scene to the window by one of three ways. Drawn directly, it is already there.
// Multisampled without a volume, it is resolved and then copied. With a volume, a full-screen
// triangle reads the resolved picture and grades it on the way.
void RenderSystem::Impl::Finish(GLuint sceneFbo, int samples, const PostProcessVolume* volume, glm::ivec2 size) {
    if (samples > 0) {
        // Resolved into a plain texture first: a multisampled buffer only blits to one of
        // its own format, which the window's may not be.
        if (!resolved_.Ensure(size.x, size.y, 0)) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer());
        // Merges the samples of each pixel. Source and target rectangles are the same, as OpenGL
        // ES 3 demands of a multisampled blit.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Tiled phone GPUs then skip writing the samples back to memory.
        const GLenum discard[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        // Must follow the resolve, since it leaves the samples' contents undefined.
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, discard);
        if (!volume) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    if (volume) {
        // The triangle covers the whole window, so neither depth nor facing may reject it. Culling
        // stays off here, and the next DrawFrame turns it on again.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        post_.Use();
        glUniform1f(post_.Uniform("uExposure"), volume->exposure);
        glUniform1f(post_.Uniform("uContrast"), volume->contrast);
        glUniform1f(post_.Uniform("uSaturation"), volume->saturation);
        glUniform1f(post_.Uniform("uVignette"), math::Clamp01(volume->vignette));
        SetVec3(post_.Uniform("uColorFilter"), Rgb(volume->colorFilter));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resolved_.colorTexture());
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        CountDraw(1);
        glEnable(GL_DEPTH_TEST);
    }
    glBindVertexArray(0);
}

// ------------------------------------------------------------------ what to draw

const GlMesh* RenderSystem::Impl::GpuMeshOf(const std::shared_ptr<const Mesh>& mesh) {
    // A mesh not seen before gets an empty entry, whose index count of 0 leads to the upload
    // below. The pointer returned holds until SweepMeshes erases the entry.
    MeshEntry& e = meshes_[mesh.get()];
    // An expired source means the address was freed and maybe reused by a new mesh.
    if (e.gpu.indexCount() == 0 || e.source.expired()) {
        e.source = mesh;
        e.gpu.Upload(*mesh);
    }
    return &e.gpu;
}

void RenderSystem::Impl::SweepMeshes() {
    meshLibraryVersion_ = MeshLibrary::version();
    std::erase_if(meshes_, [](const auto& kv) { return kv.second.source.expired(); });
}

void RenderSystem::Impl::GatherEnvironment(const RenderRegistry* reg) {
    const RenderSettings& s = reg && !reg->settings.empty() ? *reg->settings.items().front() : defaultSettings_;
    env_ = {};
    env_.ambientSky = Rgb(s.ambientColor);
    env_.ambientGround = Rgb(s.ambientGroundColor);
    env_.wetness = math::Clamp01(s.wetness);
    env_.zenith = Tinted(s.skyZenithColor, s.skyTint);
    env_.horizon = Tinted(s.skyHorizonColor, s.skyTint);
    env_.ground = Tinted(s.skyGroundColor, s.skyTint);
    env_.fog = s.fog;
    env_.fogStart = std::max(s.fogStartDistance, 0.0f);
    // Keeps the end beyond the start: 60 and 50 become 60 and 60.01.
    env_.fogEnd = std::max(s.fogEndDistance, env_.fogStart + 0.01f);
    // Without a registry the sky and ambient colours above still apply, but there is no sun and no
    // point light.
    if (!reg) return;
    for (const Light* l : reg->lights.items()) {
        // The first directional light enabled is the sun. Later ones fail this test and the next,
        // so they add no light.
        if (l->type == LightType::Directional && !env_.sun) {
            env_.sun = l;
            // A light's forward axis is the way its light travels, the opposite of the direction
            // wanted here.
            env_.sunDirection = -l->transform().forward();
            env_.sunColor = Rgb(l->color) * std::max(l->intensity, 0.0f);
            env_.shadowStrength = math::Clamp01(l->shadowStrength);
        } else if (l->type == LightType::Point && l->intensity > 0 && l->range > 0) {
            env_.pointLights.push_back(l);
        }
    }
}

void RenderSystem::Impl::UpdateStatics(const RenderRegistry* reg) {
    staticNow_.clear();
    // Transparent renderers are left to GatherItems even when static, because they have to be
    // sorted for each camera.
    if (reg)
        for (const MeshRenderer* r : reg->renderers.items())
            if (r->isStatic && !r->transparent && r->sharedMesh()) staticNow_.push_back(StaticEntry::Of(*r));
    // Compares entry by entry, order included. One renderer added or removed is enough to rebuild
    // every batch.
    if (staticNow_ == staticBuilt_) {
        stats_.staticBatches = static_cast<int>(batches_.size());
        return;
    }
    // Swapping instead of copying keeps the storage of both lists for later frames; the next call
    // clears the old entries.
    staticBuilt_.swap(staticNow_);
    // Built and uploaded a grid cell at a time, cells in the order their first renderer
    // appears: a whole city's vertices are never held on the CPU at once.
    std::vector<std::vector<const MeshRenderer*>> cells;
    std::unordered_map<int64_t, size_t> cellIndex;
    for (const StaticEntry& e : staticBuilt_) {
        // For a cell already known, emplace changes nothing and returns its index. For a new one
        // the index is cells.size(), which is right only because the cell is appended at once.
        auto [it, added] = cellIndex.emplace(StaticBatchCell(*e.renderer, kBatchCellSize), cells.size());
        if (added) cells.emplace_back();
        cells[it->second].push_back(e.renderer);
    }
    batches_.clear();
    for (const auto& cell : cells)
        for (StaticBatch& b : BuildStaticBatches(cell, kBatchCellSize)) {
            GpuBatch g;
            g.key = b.key;
            g.bounds = b.bounds;
            g.triangles = static_cast<int64_t>(b.indices.size() / 3);
            g.mesh.Upload(b.vertices, b.indices);
            batches_.push_back(std::move(g));
        }
    ++stats_.staticBuilds;
    stats_.staticBatches = static_cast<int>(batches_.size());
}

void RenderSystem::Impl::GatherItems(const RenderRegistry* reg) {
    items_.clear();
    if (!reg) return;
    for (const MeshRenderer* r : reg->renderers.items()) {
        if (r->isStatic && !r->transparent) continue;  // in a batch
        const auto& mesh = r->sharedMesh();
        if (!mesh) continue;
        Item it;
        it.renderer = r;
        it.mesh = GpuMeshOf(mesh);
        it.model = r->transform().localToWorld();
        const glm::mat3 linear(it.model);
        // Keeps normals at right angles to the surface under uneven scale: a scale of (2, 1, 1)
        // halves a normal's x instead of doubling it.
        it.normalMatrix = glm::transpose(glm::inverse(linear));
        // A negative determinant means that an odd number of axes is flipped, which turns the
        // triangles' winding round; the draw code then swaps the front face.
        it.mirrored = glm::determinant(linear) < 0;
        it.bounds = mesh->bounds.Transformed(it.model);
        it.triangles = static_cast<int64_t>(mesh->triangleCount());
        items_.push_back(it);
    }
}

void RenderSystem::Impl::UpdateParticles(const RenderRegistry* reg, float dt) {
    if (reg)
        for (ParticleEmitter* e : reg->emitters.items()) {
            // Creates an empty simulation for an emitter that was not registered in the last
            // frame, including one enabled again.
            EmitterState& s = emitters_[KeyOf(*e)];
            s.emitter = e;
            s.seenFrame = frame_;
            s.simulation.Step(*e, dt, particleRandom_);
        }
    // An emitter that left the registry was disabled or destroyed: its particles go with it.
    std::erase_if(emitters_, [this](const auto& kv) { return kv.second.seenFrame != frame_; });
}

// ------------------------------------------------------------------ passes

void RenderSystem::Impl::DrawShadowMap(const Camera& camera) {
    const QualitySettings& q = QualitySettings::Get();
    const int resolution = q.shadowMapSize();
    // Returning here leaves shadowActive_ false, so the frame goes on without shadows.
    if (!shadowMap_.Ensure(resolution)) {
        LogError("render: cannot create a shadow map of " + std::to_string(resolution) + " texels");
        return;
    }
    // At least 1, because UsePassUniforms divides by a part of it.
    shadowDistance_ = std::max(q.shadowDistance, 1.0f);
    const ShadowView view = FitShadowView(camera, -env_.sunDirection, shadowDistance_, resolution);
    // Culls against the light's view and not the camera's: a thing outside the picture can still
    // throw its shadow into it.
    const Frustum frustum(view.viewProj);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
    glViewport(0, 0, resolution, resolution);
    // glClear leaves depth untouched while depth writes are masked.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more so on steep surfaces, so that a lit
    // surface does not shadow itself in stripes.
    glPolygonOffset(1.5f, 4.0f);
    depth_.Use();
    SetMat4(depthLightViewProj_, view.viewProj);
    // The vertices of static batches are already in world space.
    SetMat4(depthModel_, Mat4(1));
    for (const GpuBatch& b : batches_)
        if (b.key.castShadows && frustum.Intersects(b.bounds)) {
            b.mesh.Draw();
            CountDraw(b.triangles);
            ++stats_.shadowDrawCalls;
        }
    // Transparent renderers throw no shadow, whatever their castShadows says.
    for (const Item& it : items_)
        if (it.renderer->castShadows && !it.renderer->transparent && frustum.Intersects(it.bounds)) {
            SetMat4(depthModel_, it.model);
            if (it.mirrored) glFrontFace(GL_CCW);
            it.mesh->Draw();
            if (it.mirrored) glFrontFace(GL_CW);
            CountDraw(it.triangles);
            ++stats_.shadowDrawCalls;
        }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Clip space to texture space: [-1, 1] to [0, 1].
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    shadowMatrix_ = bias * view.viewProj;
    shadowTexel_ = view.texelSize;
    shadowActive_ = true;
    // Stays bound for the camera passes that follow; unit 0 is then made active again for the code
    // that binds textures there.
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    glActiveTexture(GL_TEXTURE0);
}

// Draws one camera into the framebuffer the caller has bound. Solid things come first, so the sky
// need not be shaded where they hide it. Transparent things and sprites follow the sky, because
// they write no depth and the sky would paint over them.
void RenderSystem::Impl::DrawCamera(const Camera& camera, const RenderRegistry& reg) {
    const Vec4 r = camera.pixelRect();
    const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    const GLsizei w = static_cast<GLsizei>(r.z), h = static_cast<GLsizei>(r.w);
    if (w <= 0 || h <= 0) return;
    ++stats_.cameras;
    glViewport(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags != CameraClearFlags::Nothing) {
        // glClear ignores the viewport but obeys the scissor, so this keeps the clear inside the
        // camera's own rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // With flags other than the two below only depth is cleared, so the camera draws on top of
        // the picture already there.
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
            const Vec3 c = camera.clearFlags == CameraClearFlags::Skybox ? env_.horizon : Rgb(camera.backgroundColor);
            glClearColor(c.r, c.g, c.b, 1);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    const Mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
    const Frustum frustum(viewProj);
    const uint32_t mask = static_cast<uint32_t>(camera.cullingMask);
    const Vec3 eye = camera.transform().position();

    // The fresh pass has no fog and no lights, which is what an orthographic camera keeps for fog.
    pass_ = {};
    // A new serial makes each lit program take the pass's uniforms when it is next used.
    pass_.serial = ++passSerial_;
    pass_.viewProj = viewProj;
    pass_.cameraPosition = eye;
    pass_.seeTo = camera.seeThroughTarget;
    pass_.seeRadius = std::max(camera.seeThroughRadius, 0.0f);
    // Fog fades the far end of a perspective view; a map camera looking down has none.
    if (env_.fog && !camera.orthographic) {
        const float end = std::min(env_.fogEnd, camera.effectiveFarClipPlane());
        // Keeps the start in front of the end when the far plane is nearer than both. A start of
        // 60 with a far plane at 50 gives end 50, start 49.5 and a factor of 1 / 0.5 = 2.
        const float start = std::min(env_.fogStart, end * 0.99f);
        pass_.fog = {start, 1.0f / std::max(end - start, 1e-3f), 1};
    }
    // The point lights nearest to this camera.
    std::vector<const Light*> points = env_.pointLights;
    std::sort(points.begin(), points.end(), [&eye](const Light* a, const Light* b) {
        return glm::distance(a->transform().position(), eye) < glm::distance(b->transform().position(), eye);
    });
    pass_.pointCount = std::min(static_cast<int>(points.size()), shaders::kMaxPointLights);
    for (int i = 0; i < pass_.pointCount; ++i) {
        pass_.pointPosition[i] = Vec4(points[i]->transform().position(), points[i]->range);
        pass_.pointColor[i] = Rgb(points[i]->color) * points[i]->intensity;
    }

    // Solid things near to far, so that the depth test skips shading what is hidden.
    opaque_.clear();
    transparent_.clear();
    const float pixelsPerMetre = PixelsPerMetre(camera, h);
    for (const Item& it : items_)
        if ((mask & LayerBit(it.renderer->layer)) && frustum.Intersects(it.bounds)) {
            // A part too small to cover a pixel (a wheel on the minimap) is not worth a draw.
            const float depth = camera.orthographic ? 1.0f : std::max(DistanceTo(it.bounds, eye), 1.0f);
            // With 500 pixels per metre and extents of length 0.5, an object 100 m away spans 500
            // / 100 = 5 pixels and is drawn; at 200 m it spans 2.5 and is skipped.
            if (2 * glm::length(it.bounds.extents()) * pixelsPerMetre / depth < kMinPixels) continue;
            (it.renderer->transparent ? transparent_ : opaque_).push_back(&it);
        }
    // Measured to the nearest point of the bounds, so a long wall beside the camera counts as near
    // even if its centre is far off.
    std::sort(opaque_.begin(), opaque_.end(),
              [&eye](const Item* a, const Item* b) { return DistanceTo(a->bounds, eye) < DistanceTo(b->bounds, eye); });
    for (const Item* it : opaque_) DrawItem(*it);
    visibleBatches_.clear();
    for (const GpuBatch& b : batches_)
        if ((mask & LayerBit(b.key.layer)) && frustum.Intersects(b.bounds))
            visibleBatches_.push_back({DistanceTo(b.bounds, eye), &b});
    std::sort(visibleBatches_.begin(), visibleBatches_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, b] : visibleBatches_)
        DrawLit(b->key.material, b->key.receiveShadows, b->key.seeThrough, Mat4(1), glm::mat3(1), b->mesh,
                b->triangles);

    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(viewProj);

    if (!transparent_.empty()) {
        // Farthest first, by the centre of the bounds: blending needs what lies behind to be in
        // the picture already.
        std::sort(transparent_.begin(), transparent_.end(), [&eye](const Item* a, const Item* b) {
            return glm::distance(a->bounds.center(), eye) > glm::distance(b->bounds.center(), eye);
        });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested but not written, so solid things hide transparent ones while these
        // do not cut holes in each other.
        glDepthMask(GL_FALSE);
        for (const Item* it : transparent_) DrawItem(*it);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawSprites(camera, reg);
    // Runs last, while the camera's framebuffer and viewport are still set.
    if (hooks_.inCamera) hooks_.inCamera(camera, viewProj);
}

void RenderSystem::Impl::DrawItem(const Item& it) {
    const MeshRenderer& r = *it.renderer;
    // Changed for this draw alone; the draws that follow count on clockwise fronts.
    if (it.mirrored) glFrontFace(GL_CCW);
    DrawLit(MaterialKey::Of(r), r.receiveShadows, r.seeThrough, it.model, it.normalMatrix, *it.mesh, it.triangles);
    if (it.mirrored) glFrontFace(GL_CW);
    ++stats_.renderersDrawn;
}

void RenderSystem::Impl::UsePassUniforms(LitProgram& p) {
    p.program.Use();
    // Uniform values stay with their program, so a variant used for many draws needs these only
    // once per pass.
    if (p.passSerial == pass_.serial) return;
    p.passSerial = pass_.serial;
    SetMat4(p.viewProj, pass_.viewProj);
    SetVec3(p.cameraPosition, pass_.cameraPosition);
    SetVec3(p.skyZenith, env_.zenith);
    SetVec3(p.skyHorizon, env_.horizon);
    SetVec3(p.skyGround, env_.ground);
    SetVec3(p.fog, pass_.fog);
    SetVec3(p.seeFrom, pass_.cameraPosition);
    SetVec3(p.seeTo, pass_.seeTo);
    SetVec3(p.sunDirection, env_.sunDirection);
    SetVec3(p.sunColor, env_.sunColor);
    SetVec3(p.ambientSky, env_.ambientSky);
    SetVec3(p.ambientGround, env_.ambientGround);
    if (p.wetness >= 0) glUniform1f(p.wetness, env_.wetness);
    if (p.shadowMatrix >= 0) {
        SetMat4(p.shadowMatrix, shadowMatrix_);
        // Wider filters reach further over a surface's own depth: pushed out further.
        glUniform1f(p.shadowNormalOffset, shadowTexel_ * (softShadows_ ? 2.5f : 1.5f));
        glUniform1f(p.shadowStrength, env_.shadowStrength);
        // The distance where the fade starts, then 1 over its length: 80 metres give 64 and 1 / 16
        // = 0.0625.
        glUniform2f(p.shadowFade, shadowDistance_ * kShadowFadeStart,
                    1.0f / (shadowDistance_ * (1 - kShadowFadeStart)));
    }
    if (p.pointCount >= 0) {
        glUniform1i(p.pointCount, pass_.pointCount);
        // Sends the full arrays whatever the count; the entries past pointCount are zero.
        glUniform4fv(p.pointPosition, shaders::kMaxPointLights, glm::value_ptr(pass_.pointPosition[0]));
        glUniform3fv(p.pointColor, shaders::kMaxPointLights, glm::value_ptr(pass_.pointColor[0]));
    }
}

void RenderSystem::Impl::DrawLit(const MaterialKey& m, bool receiveShadows, bool seeThrough, const Mat4& model,
                                 const glm::mat3& normalMatrix, const GlMesh& mesh, int64_t triangles) {
    // Picks the variant with just the features this draw needs. Soft shadows with no point light
    // give 2 + 8 = 10; without a shadow map or lights it is 0, lit by sun and ambient light alone.
    int variant = kUnlit;
    if (!m.unlit)
        variant = (shadowActive_ && receiveShadows ? kShadows | (softShadows_ ? kSoftShadows : 0) : 0) |
                  (pass_.pointCount > 0 ? kPointLights : 0);
    LitProgram& p = lit_[variant];
    UsePassUniforms(p);
    SetMat4(p.model, model);
    if (p.normalMatrix >= 0) glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.transparent ? m.color.a : 1.0f);
    glUniform3f(p.emission, m.emission.r, m.emission.g, m.emission.b);
    // Set for every draw, because renderers with and without see-through share a program and a
    // uniform keeps its last value. Zero turns the effect off.
    glUniform1f(p.seeRadius, seeThrough && !m.transparent ? pass_.seeRadius : 0.0f);
    mesh.Draw();
    CountDraw(triangles);
}

void RenderSystem::Impl::DrawSky(const Mat4& viewProj) {
    sky_.Use();
    // The inverse leads from points on the screen back to the world, which gives each pixel its
    // view direction.
    SetMat4(sky_.Uniform("uInvViewProj"), glm::inverse(viewProj));
    SetVec3(sky_.Uniform("uZenith"), env_.zenith);
    SetVec3(sky_.Uniform("uHorizon"), env_.horizon);
    SetVec3(sky_.Uniform("uGround"), env_.ground);
    SetVec3(sky_.Uniform("uSunDirection"), env_.sunDirection);
    SetVec3(sky_.Uniform("uSunColor"), env_.sunColor);
    // The sky leaves no depth, so what is drawn after it is tested against solid things alone.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw(1);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Builds this camera's sprites from the particles and halos in its culling mask, then draws them
// with at most two instanced calls. Relies on pass_ having been filled by DrawCamera.
void RenderSystem::Impl::DrawSprites(const Camera& camera, const RenderRegistry& reg) {
    const uint32_t mask = static_cast<uint32_t>(camera.cullingMask);
    const Vec3 eye = camera.transform().position();
    alphaSprites_.clear();
    additiveSprites_.clear();
    for (auto& [key, s] : emitters_) {
        const ParticleEmitter& e = *s.emitter;
        if (!(mask & LayerBit(e.layer))) continue;
        const float scale = ParticleSimulation::ScaleOf(e);
        auto& out = e.additive ? additiveSprites_ : alphaSprites_;
        for (const Particle& p : s.simulation.particles()) {
            const ParticleLook look = ParticleSimulation::LookOf(e, p, scale);
            Vec4 streak(0);
            if (e.stretch > 0) {
                const float speed = glm::length(p.velocity);
                // A particle almost at rest has no clear direction and would divide by nearly
                // zero, so it stays a plain sprite.
                if (speed > 1e-4f) streak = Vec4(p.velocity / speed, speed * e.stretch);
            }
            out.push_back({Vec4(p.position, look.size), Vec4(look.color.r, look.color.g, look.color.b, look.color.a), streak});
        }
        // Counted for each camera, so an emitter in the masks of two cameras adds its particles
        // twice.
        stats_.particles += static_cast<int>(s.simulation.particles().size());
    }
    for (const Halo* h : reg.halos.items())
        if (mask & LayerBit(h->layer)) {
            const Vec3 s = glm::abs(h->transform().lossyScale());
            // Sized by the mean of the three scales, as ParticleSimulation::ScaleOf does for
            // particles.
            additiveSprites_.push_back({Vec4(h->transform().position(), h->size * (s.x + s.y + s.z) / 3.0f),
                                        Vec4(h->color.r, h->color.g, h->color.b, h->color.a), Vec4(0)});
        }
    if (alphaSprites_.empty() && additiveSprites_.empty()) return;
    // Covering sprites back to front, so that nearer smoke hides farther smoke.
    std::sort(alphaSprites_.begin(), alphaSprites_.end(), [&eye](const SpriteInstance& a, const SpriteInstance& b) {
        return glm::distance(Vec3(a.centreSize), eye) > glm::distance(Vec3(b.centreSize), eye);
    });

    sprite_.Use();
    SetMat4(sprite_.Uniform("uViewProj"), pass_.viewProj);
    SetVec3(sprite_.Uniform("uCameraRight"), camera.transform().right());
    SetVec3(sprite_.Uniform("uCameraUp"), camera.transform().up());
    SetVec3(sprite_.Uniform("uCameraPosition"), eye);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Additive sprites come second, so that covering smoke drawn in the same pass does not dim
    // them.
    for (auto* list : {&alphaSprites_, &additiveSprites_}) {
        if (list->empty()) continue;
        const bool covering = list == &alphaSprites_;
        glBlendFunc(GL_SRC_ALPHA, covering ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        // Smoke and rain are lit like a surface facing up half in the sun; glows are not.
        SetVec3(sprite_.Uniform("uLight"),
                covering ? glm::min(env_.ambientSky + env_.sunColor * 0.6f, Vec3(1.0f)) : Vec3(1.0f));
        // Gives the buffer new storage for each list, so the second upload does not disturb data
        // that the first draw may still be reading.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->size() * sizeof(SpriteInstance)), list->data(),
                     GL_STREAM_DRAW);
        // Four corners make a strip of two triangles, hence twice the sprite count below.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list->size()));
        CountDraw(static_cast<int64_t>(list->size()) * 2);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// ------------------------------------------------------------------ read-back

bool RenderSystem::Impl::ReadTarget(GLuint fbo, int width, int height, PixelBuffer& out) const {
    if (width <= 0 || height <= 0) return false;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // GL returns rows from the bottom up and PixelBuffer holds them from the top down, so they are
    // read here first and copied in reverse: with 3 rows, output row 0 comes from row 2.
    std::vector<uint8_t> bottomUp(out.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // No padding between rows, as the row size below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                    out.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row));
    // The window may have no alpha channel; a picture is opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

bool RenderSystem::Impl::ReadPixels(PixelBuffer& out) {
    if (!window_.isOpen()) return false;
    // Once the window has swapped, its back buffer need not hold the old picture, so the frame is
    // drawn again without moving the particles.
    if (drawnAtSwap_ != window_.swapCount()) DrawFrame(false);
    const glm::ivec2 size = window_.drawableSize();
    return ReadTarget(0, size.x, size.y, out);
}

// ------------------------------------------------------------------ RenderSystem

RenderSystem::RenderSystem(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->world_.AddSystem(this); }

// The world was given a plain pointer to this system, so it is taken back while impl_ still
// exists. The world must outlive the system.
RenderSystem::~RenderSystem() { impl_->world_.RemoveSystem(this); }

// Returns null with the reason in `error` when the window is closed or a shader fails to build.
// The system joins the world only after Init has succeeded, so the world never sees one that
// cannot draw.
std::unique_ptr<RenderSystem> RenderSystem::Create(World& world, Window& window, std::string& error) {
    if (!window.isOpen()) {
        error = "cannot draw: the window is closed";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(world, window);
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(impl)));
}

void RenderSystem::Render() { impl_->DrawFrame(true); }

bool RenderSystem::ReadPixels(PixelBuffer& out) { return impl_->ReadPixels(out); }

// Returns the picture as last drawn and asks for a new one in the next frame. False for a name
// that no camera has drawn to yet.
bool RenderSystem::ReadRenderTexture(const std::string& name, PixelBuffer& out) {
    auto it = impl_->renderTextures_.find(name);
    if (it == impl_->renderTextures_.end()) return false;
    impl_->texturesAskedFor_.insert(name);
    return impl_->ReadTarget(it->second.framebuffer(), it->second.width(), it->second.height(), out);
}

bool RenderSystem::Screenshot(const std::string& path) {
    PixelBuffer pixels;
    std::string error;
    if (!ReadPixels(pixels)) {
        LogError("screenshot " + path + ": nothing to read (no window or no frame)");
        return false;
    }
    if (!pixels.WritePng(path, &error)) {
        LogError("screenshot: " + error);
        return false;
    }
    return true;
}

// Must be asked for in each frame that shows the texture, or its camera stops redrawing it. An
// unknown name gives an empty result.
RenderTextureInfo RenderSystem::renderTexture(const std::string& name) {
    auto it = impl_->renderTextures_.find(name);
    if (it == impl_->renderTextures_.end()) return {};
    impl_->texturesAskedFor_.insert(name);
    return {it->second.colorTexture(), it->second.width(), it->second.height()};
}

// A reference to the live counters, which the next frame resets; copy them to compare frames.
const RenderStats& RenderSystem::stats() const { return impl_->stats_; }

// Replaces all hooks together; one left empty is skipped when its turn comes.
void RenderSystem::SetHooks(RenderHooks hooks) { impl_->hooks_ = std::move(hooks); }

}  // namespace eng
