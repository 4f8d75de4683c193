/*
 * Turns world events and elapsed real time into saves of one preference store. Frame watches the
 * store's dirty flag and the time scale, while the scene listener and the destructor call Flush
 * directly. The outcome of Flush decides when the wait starts again.
 */
#include "engine/services/PrefsAutosave.h"

#include "engine/services/PrefsStore.h"

namespace eng {
namespace {
// The game pauses with a tiny time scale rather than 0; both count as paused.
constexpr float kPausedScale = 0.01f;
}  // namespace

PrefsAutosave::PrefsAutosave(World& world, PrefsStore& prefs, double delaySeconds)
    : world_(world), prefs_(prefs), delay_(delaySeconds) {
    // A world already paused here is no new pause for Frame.
    paused_ = world_.time().timeScale < kPausedScale;
    world_.AddSystem(this);
    sceneListener_ = world_.AddSceneLoadedListener([this](const std::string&) { Flush(); });
}

PrefsAutosave::~PrefsAutosave() {
    world_.RemoveSceneLoadedListener(sceneListener_);
    world_.RemoveSystem(this);
    Flush();
}

void PrefsAutosave::Flush() {
    if (prefs_.dirty() && !prefs_.Save()) {
        dirtySince_ = world_.time().unscaledTime;  // retry after the delay
        return;
    }
    dirtySince_ = -1;
}

void PrefsAutosave::Frame() {
    const bool paused = world_.time().timeScale < kPausedScale;
    const bool justPaused = paused && !paused_;
    paused_ = paused;
    if (!prefs_.dirty()) {
        dirtySince_ = -1;
        return;
    }
    const double now = world_.time().unscaledTime;
    // With a delay of 2, a change first seen at 10.0 is saved from 12.0 on.
    if (dirtySince_ < 0) dirtySince_ = now;
    if (justPaused || now - dirtySince_ >= delay_) Flush();
}

}  // namespace eng
