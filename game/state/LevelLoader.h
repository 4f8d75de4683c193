#pragma once
// Every scene change after the start scene goes through here: game time back to normal
// speed, the "CanvasLoading" overlay over the scene being left, every tween and delayed
// call of that scene cancelled, and the switch 0.35 s of game time later. A second
// request inside that time replaces the first.
#include <string>

class LevelLoader {
public:
    static constexpr float kSwitchDelay = 0.35f;

    static void LoadMainMenu();  // "MainMenuScene"
    static void LoadGarage();    // "GarageScene"
    static void LoadWorld();     // "WorldNew"
    static void LoadLevel(const std::string& levelName);
};
