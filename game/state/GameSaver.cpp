/*
 * Gives typed access to the preference store, with each default supplied at the read, so a missing
 * entry needs no set-up. Values kept per truck append the truck number to a key prefix. The
 * language is more than a plain entry: GetLocalization may write what it derives, and the
 * CLanguage setter updates GameLocalization along with the store. NewGame reads what must survive,
 * wipes the store and writes it back.
 */
#include "game/state/GameSaver.h"

#include "engine/services/Services.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/state/MoreSettings.h"

#include <string>

namespace {
eng::PrefsStore& Store() { return eng::Services::prefs(); }
// "CHP" and 2 make "CHP2". Changing a prefix would orphan the values already saved under it.
std::string Key(const char* prefix, int32_t n) { return prefix + std::to_string(n); }
}  // namespace

float GameSaver::PlayerMoney() { return Store().GetFloat("playerMoney", 5000); }
void GameSaver::PlayerMoney(float v) { Store().SetFloat("playerMoney", v); }
int32_t GameSaver::CLevel() { return Store().GetInt("CLevel", 0); }
void GameSaver::CLevel(int32_t v) { Store().SetInt("CLevel", v); }
int32_t GameSaver::PlayerCCar() { return Store().GetInt("playerCCar", 0); }
void GameSaver::PlayerCCar(int32_t v) { Store().SetInt("playerCCar", v); }

int32_t GameSaver::CLanguage() { return GetLocalization(); }
void GameSaver::CLanguage(int32_t v) {
    Store().SetInt("cLanguage", v);
    GameLocalization::cgl = v;
}

int32_t GameSaver::CControls() { return Store().GetInt("cControls", 0); }
void GameSaver::CControls(int32_t v) { Store().SetInt("cControls", v); }
int32_t GameSaver::CMusic() { return Store().GetInt("cMusic", 10); }
void GameSaver::CMusic(int32_t v) { Store().SetInt("cMusic", v); }
int32_t GameSaver::CSensitivity() { return Store().GetInt("cSensitivity", 5); }
void GameSaver::CSensitivity(int32_t v) { Store().SetInt("cSensitivity", v); }
int32_t GameSaver::CShadows() { return Store().GetInt("cShadows", 1); }
void GameSaver::CShadows(int32_t v) { Store().SetInt("cShadows", v); }
int32_t GameSaver::CDifficulty() { return Store().GetInt("cDifficulty", 1); }
void GameSaver::CDifficulty(int32_t v) { Store().SetInt("cDifficulty", v); }
// Kept as an int; any stored value other than 1 reads as false.
bool GameSaver::autoGraphics() { return Store().GetInt("autoGraphics", 0) == 1; }
void GameSaver::autoGraphics(bool v) { Store().SetInt("autoGraphics", v ? 1 : 0); }

void GameSaver::SaveCHP(int32_t car, int32_t hp) { Store().SetInt(Key("CHP", car), hp); }
int32_t GameSaver::LoadCHP(int32_t car) { return Store().GetInt(Key("CHP", car), 100); }
void GameSaver::SaveCFuel(int32_t car, int32_t fuel) { Store().SetInt(Key("CF", car), fuel); }
int32_t GameSaver::LoadCFuel(int32_t car) { return Store().GetInt(Key("CF", car), 5000); }

// Truck 0 needs no entry, so an erased store still leaves one truck to drive.
bool GameSaver::GetPlayerCars(int32_t a) { return a == 0 || Store().GetInt(Key("pcars_", a), 0) == 1; }
void GameSaver::SetPlayerCars(int32_t a) { Store().SetInt(Key("pcars_", a), 1); }
int32_t GameSaver::GetCarColor(int32_t a) { return Store().GetInt(Key("pcarcol_", a), a); }
void GameSaver::SetCarColor(int32_t cCar, int32_t a) { Store().SetInt(Key("pcarcol_", cCar), a); }
int32_t GameSaver::GetCU(int32_t, int32_t) { return 3; }

int32_t GameSaver::GetLocalization() {
    // -1 stands for a missing entry; 0 could not, being a real language choice. A stored -1 is
    // therefore derived again.
    const int32_t stored = Store().GetInt("cLanguage", -1);
    if (stored != -1) return stored;
    // Column 2 is Chinese: only a Chinese system leads there, every other one reads English.
    int32_t derived = 0;
    switch (eng::Services::device().systemLanguage()) {
        case eng::SystemLanguage::Russian:
        case eng::SystemLanguage::Ukrainian: derived = 1; break;
        case eng::SystemLanguage::Chinese:
        case eng::SystemLanguage::ChineseSimplified:
        case eng::SystemLanguage::ChineseTraditional: derived = 2; break;
        default: derived = 0; break;
    }
    // Storing the result fixes the choice: while the entry exists, a later change of the system
    // language has no effect.
    CLanguage(derived);
    return derived;
}

void GameSaver::NewGame() {
    // These reads must come before DeleteAll, or they would return defaults. A language not yet
    // stored is derived here and so survives too.
    const int32_t language = GetLocalization();
    const int32_t controls = CControls();
    const int32_t difficulty = CDifficulty();
    const int32_t music = CMusic();
    const MoreSettings::Kept more = MoreSettings::Keep();
    eng::PrefsStore& store = Store();
    store.DeleteAll();
    MoreSettings::Restore(more);
    // Values never set come back as explicit entries: an unset cMusic is stored as 10.
    store.SetInt("cLanguage", language);
    store.SetInt("cControls", controls);
    store.SetInt("cDifficulty", difficulty);
    store.SetInt("cMusic", music);
}
