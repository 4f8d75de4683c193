#pragma once
// Writes a preference store at the moments a player may stop playing: when a scene has
// loaded, when the world pauses (time scale dropping to near 0), a short while of real
// time after the first unsaved change, and when the autosave ends (app exit). A save that
// failed is retried after the same delay.
//
// Owned by the app next to its World; it must end before the World does.
#include "engine/core/World.h"

namespace eng {

class PrefsStore;

class PrefsAutosave : public System {
public:
    static constexpr double kDefaultDelay = 2.0;  // seconds of real (unscaled) time

    PrefsAutosave(World& world, PrefsStore& prefs, double delaySeconds = kDefaultDelay);
    ~PrefsAutosave() override;
    PrefsAutosave(const PrefsAutosave&) = delete;
    PrefsAutosave& operator=(const PrefsAutosave&) = delete;

    void Frame() override;
    // Saves now if anything is unsaved (the app losing focus, a quit request).
    void Flush();

private:
    World& world_;
    PrefsStore& prefs_;
    double delay_;
    double dirtySince_ = -1;  // unscaled time the pending change was first seen; -1: none
    bool paused_ = false;
    int sceneListener_ = 0;
};

}  // namespace eng
