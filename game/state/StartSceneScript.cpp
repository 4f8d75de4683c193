/*
 * Starts advertising first, then requests the switch to the main menu.
 */
#include "game/state/StartSceneScript.h"

#include "game/Ads/AdsManager.h"
#include "game/state/LevelLoader.h"

void StartSceneScript::OnStart() {
    AdsManager::Init();
    LevelLoader::LoadMainMenu();
}
