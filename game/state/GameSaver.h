#pragma once
// The game's persistent values. Every accessor reads or writes one entry of the
// preference store at the moment it is called; nothing is kept here. A missing entry
// reads as its default:
//   "playerMoney" float 5000   "CLevel" 0        "playerCCar" 0     "cControls" 0
//   "cMusic" 10                "cSensitivity" 5  "cShadows" 1       "autoGraphics" 0
//   "cDifficulty" 1            "CHP"+n 100       "CF"+n 5000        "pcars_"+n 0
//   "pcarcol_"+n n             "cLanguage" derived by GetLocalization
// The localization keeps its own entry "CGL" (GameLocalization).
#include <cstdint>

class GameSaver {
public:
    static float PlayerMoney();
    static void PlayerMoney(float v);
    static int32_t CLevel();
    static void CLevel(int32_t v);
    static int32_t PlayerCCar();
    static void PlayerCCar(int32_t v);
    // Reading runs GetLocalization; writing also makes v the localization's language.
    static int32_t CLanguage();
    static void CLanguage(int32_t v);
    static int32_t CControls();
    static void CControls(int32_t v);
    static int32_t CMusic();
    static void CMusic(int32_t v);
    static int32_t CSensitivity();
    static void CSensitivity(int32_t v);
    static int32_t CShadows();
    static void CShadows(int32_t v);
    static int32_t CDifficulty();
    static void CDifficulty(int32_t v);
    static bool autoGraphics();
    static void autoGraphics(bool v);

    static void SaveCHP(int32_t car, int32_t hp);
    static int32_t LoadCHP(int32_t car);
    static void SaveCFuel(int32_t car, int32_t fuel);
    static int32_t LoadCFuel(int32_t car);
    // Truck 0 is always owned.
    static bool GetPlayerCars(int32_t a);
    static void SetPlayerCars(int32_t a);
    // A truck never painted has the colour of its own index.
    static int32_t GetCarColor(int32_t a);
    static void SetCarColor(int32_t cCar, int32_t a);
    // Every truck is at its top upgrade level.
    static int32_t GetCU(int32_t car, int32_t u);

    // The stored "cLanguage"; without one it is derived from the system language
    // (Russian or Ukrainian 1, any Chinese 2, anything else 0) and written through CLanguage.
    static int32_t GetLocalization();
    // Erases every entry but the language, controls, difficulty and music settings (and the
    // second settings page's, MoreSettings).
    static void NewGame();
};
