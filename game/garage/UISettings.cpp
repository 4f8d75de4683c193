/*
 * Edits a working copy of the settings and writes it to the store only when SaveSettings is
 * called. OnEnable fills the copy through LoadSettings and draws it with SetSettings; each arrow
 * changes one field and draws again. Music steps are also heard at once through PreviewMusic, and
 * the next load or save sets the volume from the store again. The new-game path discards unsaved
 * steps before it starts the game over.
 */
#include "game/garage/UISettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/state/AutoGraphics.h"
#include "game/state/GameSaver.h"
#include "game/state/LevelLoader.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UIClickSound.h"
#include "game/world/MusicMenu.h"

#include <algorithm>
#include <string>

namespace {

MusicMenu* MenuMusic(eng::World& w) { return w.FindObjectOfType<MusicMenu>(); }

// Hides the whole list before showing one entry, so an index out of range leaves nothing visible.
void ShowOnly(const std::vector<eng::Ref<eng::Object>>& list, int32_t index) {
    for (const auto& o : list)
        if (eng::Object* obj = o.get()) obj->SetActive(false);
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        if (eng::Object* obj = list[static_cast<size_t>(index)].get()) obj->SetActive(true);
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* text = t.get()) text->text = s;
}

}  // namespace

// Steps past an end land on the opposite end: with 4 entries, -1 gives 3 and 4 gives 0. This is no
// modulo, so it suits steps of one. An empty list gives 0, which ShowOnly then treats as out of
// range.
int32_t UISettings::Wrap(int32_t v, size_t count) {
    const auto n = static_cast<int32_t>(count);
    if (n <= 0) return 0;
    if (v < 0) return n - 1;
    if (v > n - 1) return 0;
    return v;
}

void UISettings::OnEnable() {
    // The panel can be enabled many times, but the handlers must be added once or one tap would
    // step several times.
    if (!buttonsWired_) BtnInit();
    // Loading on every opening throws away steps that were not saved. It has to precede
    // SetSettings, which draws from the fields.
    LoadSettings();
    SetSettings();
    if (eng::Object* question = panelNewGame.get()) question->SetActive(false);
}

void UISettings::BtnInit() {
    buttonsWired_ = true;
    eng::Ref<UISettings> self(this);
    auto on = [self](const eng::Ref<eng::Button>& b, void (UISettings::*step)()) {
        if (eng::Button* button = b.get())
            button->onClick.Add([self, step] {
                UIClickSound::Click();
                if (UISettings* s = self.get()) (s->*step)();
            });
    };
    on(btnLL, &UISettings::BtnLL);
    on(btnLR, &UISettings::BtnLR);
    on(btnCL, &UISettings::BtnCL);
    on(btnCR, &UISettings::BtnCR);
    on(btnML, &UISettings::BtnML);
    on(btnMR, &UISettings::BtnMR);
    on(btnShL, &UISettings::BtnShL);
    on(btnShR, &UISettings::BtnShR);
    on(btnSensL, &UISettings::BtnSensL);
    on(btnSensR, &UISettings::BtnSensR);
    if (eng::Button* b = btnNewGame.get())
        b->onClick.Add([self] {
            UIClickSound::Click();
            UISettings* s = self.get();
            if (!s) return;
            // Erasing a saved game is not undone, so the player confirms it first.
            if (eng::Object* question = s->panelNewGame.get())
                PanelFader::ShowPanel(question);
            else
                s->BtnNewGame();
        });
    if (eng::Button* b = btnNewGameYes.get())
        b->onClick.Add([self] {
            UIClickSound::Click();
            if (UISettings* s = self.get()) s->BtnNewGame();
        });
    if (eng::Button* b = btnNewGameNo.get())
        b->onClick.Add([self] {
            UIClickSound::Click();
            if (UISettings* s = self.get()) PanelFader::HidePanel(s->panelNewGame.get());
        });
}

void UISettings::LoadSettings() {
    cLanguage = GameLocalization::LoadCGL();
    cControls = GameSaver::CControls();
    cMusic = GameSaver::CMusic();
    cSens = GameSaver::CSensitivity();
    cSh = GameSaver::CShadows();
    // Graphics follow the stored shadow level, not the one being edited; the arrows change just
    // the field and the label.
    AutoGraphics::SetGraphics(GameSaver::CShadows());
    if (MusicMenu* music = MenuMusic(world())) music->RefreshVolume();  // drops a preview
}

void UISettings::SetSettings() {
    ShowOnly(cLanguageList, cLanguage);
    ShowOnly(cControlsList, cControls);
    // The clamp protects the index into settingsTextId from a stored value out of range. It works
    // on a local copy, so cSh itself is unchanged until an arrow is used.
    const int32_t level = std::clamp(cSh, kShadowsMin, kShadowsMax);
    SetText(cShadows, GameLocalization::GetCL(settingsTextId[static_cast<size_t>(level - kShadowsMin)]));
    // Music is kept in tenths: 7 reads "70%" here and becomes a volume of 0.7 in PreviewMusic.
    SetText(musicText, std::to_string(cMusic * 10) + "%");
    SetText(sensText, std::to_string(cSens));
}

void UISettings::SaveSettings() {
    GameSaver::CControls(cControls);
    GameSaver::CMusic(cMusic);
    GameSaver::CSensitivity(cSens);
    GameSaver::CShadows(cSh);
    // The volume is refreshed after CMusic is stored, because RefreshVolume takes no argument and
    // cannot see cMusic.
    if (MusicMenu* music = MenuMusic(world())) music->RefreshVolume();
    AutoGraphics::SetGraphics(GameSaver::CShadows());
    // A new language goes to the save store, to the value in use and to the localization's own
    // record before the main menu is loaded. With the same language, no scene is loaded.
    if (GameLocalization::LoadCGL() != cLanguage) {
        GameSaver::CLanguage(cLanguage);
        GameLocalization::cgl = cLanguage;
        GameLocalization::SavedCGL(cLanguage);
        LevelLoader::LoadMainMenu();
    }
}

void UISettings::ButtonLang(int32_t a) {
    cLanguage = Wrap(cLanguage + a, cLanguageList.size());
    SetSettings();
}

void UISettings::BtnLL() { ButtonLang(-1); }
void UISettings::BtnLR() { ButtonLang(1); }

// Languages and controls wrap around at the ends, while music, shadows and sensitivity stop there.
void UISettings::BtnCL() {
    cControls = Wrap(cControls - 1, cControlsList.size());
    SetSettings();
}

void UISettings::BtnCR() {
    cControls = Wrap(cControls + 1, cControlsList.size());
    SetSettings();
}

void UISettings::BtnML() {
    // At the minimum the value stays put, and the preview and redraw simply repeat it.
    cMusic = std::clamp(cMusic - 1, kMusicMin, kMusicMax);
    PreviewMusic();
    SetSettings();
}

void UISettings::BtnMR() {
    cMusic = std::clamp(cMusic + 1, kMusicMin, kMusicMax);
    PreviewMusic();
    SetSettings();
}

void UISettings::BtnShL() {
    cSh = std::clamp(cSh - 1, kShadowsMin, kShadowsMax);
    SetSettings();
}

void UISettings::BtnShR() {
    cSh = std::clamp(cSh + 1, kShadowsMin, kShadowsMax);
    SetSettings();
}

void UISettings::BtnSensL() {
    cSens = std::clamp(cSens - 1, kSensMin, kSensMax);
    SetSettings();
}

void UISettings::BtnSensR() {
    cSens = std::clamp(cSens + 1, kSensMin, kSensMax);
    SetSettings();
}

// Sets the audio source directly and stores nothing, so RefreshVolume can undo it. Without menu
// music in the scene it does nothing. MenuMusic takes a mutable World, hence the const_cast in
// this const method.
void UISettings::PreviewMusic() const {
    if (MusicMenu* music = MenuMusic(const_cast<UISettings*>(this)->world()))
        if (auto* source = music->GetComponent<eng::AudioSource>()) source->volume = static_cast<float>(cMusic) * 0.1f;
}

void UISettings::BtnNewGame() {
    // Unsaved steps and any music preview are dropped before the game is reset. SetSettings then
    // draws the fields as loaded here, since nothing reads them again after NewGame.
    LoadSettings();
    GameSaver::NewGame();
    SetSettings();
    LevelLoader::LoadGarage();
}
