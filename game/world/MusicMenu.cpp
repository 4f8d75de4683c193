/*
 * Keeps one audio object alive across the menu scenes, with its object name as the marker: OnStart
 * claims the name, and SceneLoaded restarts a stopped track or removes the object.
 */
#include "game/world/MusicMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/state/GameSaver.h"

void MusicMenu::OnStart() {
    // Must run before the rename below, or the object would find itself and be destroyed.
    if (world().Find("mainMusic1")) {
        world().Destroy(object());  // the menu music already plays
        return;
    }
    listener_ = world().AddSceneLoadedListener([this](const std::string& scene) { SceneLoaded(scene); });
    if (auto* a = GetComponent<eng::AudioSource>()) {
        a->volume = static_cast<float>(GameSaver::CMusic()) * 0.1f;
        a->clip = mainMenuAudioClip;
        a->Play();
    }
    object()->SetName("mainMusic1");
    world().KeepAcrossScenes(object());
}

void MusicMenu::SceneLoaded(const std::string& scene) {
    if (scene.find("WorldNew") != std::string::npos) {
        world().RemoveSceneLoadedListener(listener_);
        listener_ = 0;
        world().Destroy(object());
        return;
    }
    if (auto* a = GetComponent<eng::AudioSource>()) {
        a->clip = mainMenuAudioClip;
        if (!a->isPlaying()) a->Play();
    }
}

void MusicMenu::RefreshVolume() {
    if (auto* a = GetComponent<eng::AudioSource>()) a->volume = static_cast<float>(GameSaver::CMusic()) * 0.1f;
}

void MusicMenu::OnDestroy() {
    // Zero means no listener: a duplicate that left OnStart early, or one already removed by
    // SceneLoaded.
    if (listener_) world().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}
