#pragma once
// The settings panel of the main menu. It edits working copies of the language, control
// scheme, music volume (0..10 tenths), graphics level (-1..3) and steering sensitivity
// (1..10); language and scheme wrap, the others stop at their ends. Nothing is stored until
// SaveSettings, which the main menu's back button calls; a changed language then reloads the
// main menu so every label redraws. New game asks first, then erases the saved game (the
// store keeps language, controls, difficulty and music) and opens the garage.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <vector>

class UISettings : public eng::Component {
public:
    static constexpr int32_t kMusicMin = 0, kMusicMax = 10;
    static constexpr int32_t kShadowsMin = -1, kShadowsMax = 3;
    static constexpr int32_t kSensMin = 1, kSensMax = 10;
    // Names of the graphics levels -1..3, indexed by level + 1.
    static constexpr std::array<int32_t, 5> settingsTextId{160, 161, 162, 163, 164};

    std::vector<eng::Ref<eng::Object>> cLanguageList;
    std::vector<eng::Ref<eng::Object>> cControlsList;
    eng::Ref<eng::Text> cShadows;
    eng::Ref<eng::Text> musicText;
    eng::Ref<eng::Text> sensText;
    eng::Ref<eng::Button> btnLL, btnLR, btnCL, btnCR, btnML, btnMR, btnShL, btnShR, btnSensL, btnSensR;
    eng::Ref<eng::Button> btnNewGame;
    // The new-game question: its panel and its two answers.
    eng::Ref<eng::Object> panelNewGame;
    eng::Ref<eng::Button> btnNewGameYes, btnNewGameNo;

    int32_t cLanguage = 0;
    int32_t cControls = 0;
    int32_t cMusic = 10;
    int32_t cSh = 1;
    int32_t cSens = 5;

    void LoadSettings();
    void SetSettings();
    void SaveSettings();
    void ButtonLang(int32_t a);
    void BtnLL();
    void BtnLR();
    void BtnCL();
    void BtnCR();
    void BtnML();
    void BtnMR();
    void BtnShL();
    void BtnShR();
    void BtnSensL();
    void BtnSensR();
    void BtnNewGame();

    void OnEnable() override;

private:
    void BtnInit();
    // The menu music at the working volume while the player steps it.
    void PreviewMusic() const;
    static int32_t Wrap(int32_t v, size_t count);

    bool buttonsWired_ = false;
};
