#include "game/state/LevelLoader.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

void LevelLoader::LoadMainMenu() { LoadLevel("MainMenuScene"); }

void LevelLoader::LoadGarage() { LoadLevel("GarageScene"); }

void LevelLoader::LoadWorld() { LoadLevel("WorldNew"); }

void LevelLoader::LoadLevel(const std::string& levelName) {
    eng::World* world = eng::World::Current();
    if (!world) {
        eng::LogError("LevelLoader: no world to load \"" + levelName + "\" into");
        return;
    }
    world->SetTimeScale(1);  // undoes a pause
    // The copy belongs to the scene being left and goes with it.
    if (const eng::Object* overlay = world->LoadResource("CanvasLoading")) world->Instantiate(overlay);
    auto& tweens = eng::TweenSystem::Of(*world);
    // Cancelled before the switch is scheduled, so only the switch survives: a pending
    // pause or panel fade of the old scene never fires.
    tweens.CancelAll();
    tweens.DelayedCall(kSwitchDelay, [world, levelName] { world->LoadScene(levelName); });
}
