#pragma once
// The menu track. The first menu-type scene's instance renames itself "mainMusic1" and
// survives scene loads, so the track runs on through the menu, the garage and the
// settings; later scenes' instances see it and go. Loading the world ends it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class MusicMenu : public eng::Component {
public:
    eng::AudioClip mainMenuAudioClip;

    // Applies the music setting again (the settings call it when they save).
    void RefreshVolume();

    void OnStart() override;
    void OnDestroy() override;

private:
    void SceneLoaded(const std::string& scene);
    int listener_ = 0;
};
