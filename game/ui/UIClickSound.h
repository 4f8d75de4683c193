#pragma once
// The button click. The first click of a run creates the "ClickSound" template's
// instance, which survives scene loads and is shared by every scene; each click plays
// its clip once on real time.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class UIClickSound : public eng::Component {
public:
    static inline eng::Ref<UIClickSound> clickSound;  // the shared instance
    static inline bool init = false;                  // the shared instance exists

    eng::AudioClip clickAudioClip;

    // Creates the shared instance when there is none (also if it was destroyed), then
    // plays its clip.
    static void Click();
};
