/*
 * Assembles one playable game and takes it apart again. The constructor registers the types,
 * resets the static state, then builds the services, the world and the systems that take a
 * reference to that world, and installs content last. The destructor works back through them by
 * hand, as the order of the fields alone would not give the order it needs. The static state
 * belongs to the process and not to a rig, so building or destroying one rig resets it for any
 * other still alive.
 */
#include "app/GameRig.h"

#include "app/AutopilotDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/paths/PathTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Device.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui_render/UiRenderer.h"
#include "engine/vehicle/DriveValues.h"
#include "game/Ads/AdsTypes.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/garage/GarageTypes.h"
#include "game/garage/UIGarageUpgrades.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionsTypes.h"
#include "game/state/GameStateOperations.h"
#include "game/state/StateTypes.h"
#include "game/truck/TruckTypes.h"
#include "game/ui/HintBubbles.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UIWorld.h"
#include "game/ui/UiTypes.h"
#include "game/ui/WorldUiTypes.h"
#include "game/world/CityTypes.h"
#include "game/world/WorldTypes.h"
#include "tools/soundgen/RegisterSynthesizedClips.h"

#include <vector>

namespace app {

// Two flags, because sounds can be asked for later than types: a first call with false registers
// the types, a later one with true only adds the clips, and a third does nothing.
void RegisterGameTypes(bool sounds) {
    static bool types = false, synthesized = false;
    if (sounds && !synthesized) {
        synthesized = true;
        soundgen::RegisterSynthesizedClips();
    }
    if (types) return;
    types = true;
    eng::RegisterPhysicsTypes();
    eng::RegisterAudioTypes();
    eng::RegisterUiTypes();
    eng::RegisterRenderTypes();
    eng::RegisterPathTypes();
    RegisterGameStateOperations();
    RegisterGameTruckTypes();
    RegisterGameStateTypes();
    RegisterGameAdsTypes();
    RegisterGameUiTypes();
    RegisterGameWorldTypes();
    RegisterGameCityTypes();
    RegisterGameGarageTypes();
    RegisterGameLocalizationTypes();
    RegisterGameMissionsTypes();
    RegisterGameWorldUiTypes();
    RegisterAutopilotDriver();
}

void RegisterAllTypes() { RegisterGameTypes(true); }

// Runs at both ends of a rig's life. A new static that game code keeps between scenes needs its
// line here, or its value carries over into the next rig of the same process.
void ResetGameStatics() {
    eng::DriveValues::x = eng::DriveValues::y = eng::DriveValues::h = 0;
    GameLocalization::cgl = -1;
    GameLocalization::cl.reset();
    HintBubbles::hitC = 0;
    UIWorld::aus.clear();
    Mission::cMissionMoney = 0;
    UIClickSound::init = false;
    UIClickSound::clickSound.reset();
    UIGarageUpgrades::cU = 0;
    UIGarageUpgrades::cCar = 0;
}

GameRig::GameRig(RigSettings s)
    : prefs_(s.prefs ? std::move(s.prefs) : std::make_unique<eng::PrefsStore>()),
      device_(s.device ? std::move(s.device) : std::make_unique<eng::Device>(eng::SystemLanguage::English)) {
    RegisterGameTypes(s.sounds);
    ResetGameStatics();
    if (s.analytics) {
        analytics_ = std::move(s.analytics);
    } else {
        auto memory = std::make_unique<eng::MemoryAnalytics>();
        // Taken before the move below gives up ownership. It stays null when the caller brings its
        // own analytics, so RigParts, which dereferences it, needs settings that leave analytics
        // empty.
        memoryAnalytics_ = memory.get();
        analytics_ = std::move(memory);
    }
    services_ = std::make_unique<eng::ScopedServices>(prefs_.get(), device_.get(), analytics_.get());
    world_ = std::make_unique<eng::World>(s.seed);
    physics_ = std::make_unique<eng::PhysicsWorld>(*world_);
    tweens_ = std::make_unique<eng::TweenSystem>(*world_);
    // The order of the tests matters: OpenWindow must run whenever a window is asked for, even
    // with soundDevice false. No window means no sound device either.
    if (s.window && OpenWindow(*s.window) && s.soundDevice)
        audio_ = std::make_unique<eng::AudioSystem>(*world_, eng::SdlAudioBackend::CreateOrNull());
    else
        audio_ = std::make_unique<eng::AudioSystem>(*world_);
    if (s.content) eng::ContentLoader(eng::ContentRoot(*s.content)).Install(*world_);
}

GameRig::~GameRig() {
    // Systems end before their world, the drawing before the window that holds its context.
    ui_.reset();
    render_.reset();
    audio_.reset();
    tweens_.reset();
    physics_.reset();
    world_.reset();
    // After the world, so the services are still in place while it is torn down. The store, device
    // and log they point to go later still, with the fields.
    services_.reset();
    ResetGameStatics();
    // The window stays open to the end of the process: closing it unloads the GL driver,
    // whose own allocations a leak checker could then no longer tell from ours.
    if (window_) {
        // Held by a pointer that is never deleted, since a plain static vector would close its
        // windows at exit.
        static auto* const openToTheEnd = new std::vector<std::unique_ptr<eng::Window>>();
        openToTheEnd->push_back(std::move(window_));
    }
}

// Each step runs only if the one before it succeeded, so a null ui_ stands for a failure at any of
// the three. If the renderer fails, for example, ui_ is never tried and the open window is
// dropped.
bool GameRig::OpenWindow(const eng::WindowOptions& options) {
    window_ = eng::Window::Create(options, windowError_);
    if (window_) render_ = eng::RenderSystem::Create(*world_, *window_, windowError_);
    if (render_) ui_ = eng::UiRenderer::Create(*world_, *render_, windowError_);
    if (!ui_) {  // all or nothing: a window that cannot draw the game is no use
        render_.reset();
        window_.reset();
        return false;
    }
    return true;
}

}  // namespace app
