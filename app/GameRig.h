#pragma once
// The game assembled once: the services, the World and the engine systems it runs with,
// every registered type and, when asked, a window that draws it. The game, its tests and
// its benchmarks all build on this, so a new system is added here and nowhere else.
#include "engine/platform/Window.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/Device.h"
#include "engine/services/PrefsStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class AudioSystem;
class MemoryAnalytics;
class PhysicsWorld;
class RenderSystem;
class ScopedServices;
class TweenSystem;
class UiRenderer;
class World;
}  // namespace eng

namespace app {

// Every engine and game component type and static operation, once per process. The
// game's sounds are synthesized on the first call with `sounds` (every clip name content
// refers to then has its samples; without, they are silent clips).
void RegisterGameTypes(bool sounds = false);
// Both, as the game runs.
void RegisterAllTypes();

// The game's static state (registrations kept across scenes, the driving values, the
// language not yet chosen) back to how a run of the process starts.
void ResetGameStatics();

struct RigSettings {
    uint64_t seed = 1;
    // Services; each one left empty is a memory one: a save store, an English device and
    // an event log.
    std::unique_ptr<eng::PrefsStore> prefs;
    std::unique_ptr<eng::Device> device;
    std::unique_ptr<eng::AnalyticsService> analytics;
    // The content folder ("" for the shipped content); none at all for scenes built in code.
    std::optional<std::string> content = std::string();
    bool sounds = false;  // synthesized clips (see RegisterGameTypes)
    // A window that draws the world; when it cannot open, the rig runs without it
    // (windowError() says why).
    std::optional<eng::WindowOptions> window;
    bool soundDevice = false;  // with a window, play through the sound device
};

// Scenes built in code: no content folder.
inline RigSettings WithoutContent() {
    RigSettings s;
    s.content.reset();
    return s;
}

class GameRig {
public:
    explicit GameRig(RigSettings settings = {});
    ~GameRig();
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    eng::PrefsStore& prefs() { return *prefs_; }
    eng::Device& device() { return *device_; }
    eng::AnalyticsService& analytics() { return *analytics_; }
    // The memory event log when the rig made its own, else null.
    eng::MemoryAnalytics* memoryAnalytics() { return memoryAnalytics_; }
    eng::World& world() { return *world_; }
    eng::PhysicsWorld& physics() { return *physics_; }
    eng::TweenSystem& tweens() { return *tweens_; }
    eng::AudioSystem& audio() { return *audio_; }
    // Null without a window.
    eng::Window* window() { return window_.get(); }
    eng::RenderSystem* render() { return render_.get(); }
    eng::UiRenderer* ui() { return ui_.get(); }
    const std::string& windowError() const { return windowError_; }

private:
    bool OpenWindow(const eng::WindowOptions& options);

    std::unique_ptr<eng::PrefsStore> prefs_;
    std::unique_ptr<eng::Device> device_;
    std::unique_ptr<eng::AnalyticsService> analytics_;
    eng::MemoryAnalytics* memoryAnalytics_ = nullptr;
    std::unique_ptr<eng::ScopedServices> services_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::PhysicsWorld> physics_;
    std::unique_ptr<eng::TweenSystem> tweens_;
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::RenderSystem> render_;
    std::unique_ptr<eng::UiRenderer> ui_;
    std::unique_ptr<eng::AudioSystem> audio_;
    std::string windowError_;
};

// The rig's parts under short names, as the fixtures of tests and benchmarks use them.
// `analytics` is the rig's own memory event log: the settings bring none.
struct RigParts {
    explicit RigParts(RigSettings settings = {}) : rig(std::move(settings)) {}

    GameRig rig;
    eng::PrefsStore& prefs = rig.prefs();
    eng::Device& device = rig.device();
    eng::MemoryAnalytics& analytics = *rig.memoryAnalytics();
    eng::World& world = rig.world();
    eng::PhysicsWorld& physics = rig.physics();
    eng::TweenSystem& tweens = rig.tweens();
    eng::AudioSystem& audio = rig.audio();
    eng::Window* window = rig.window();  // null without one
    eng::RenderSystem* render = rig.render();
    eng::UiRenderer* ui = rig.ui();
};

}  // namespace app
