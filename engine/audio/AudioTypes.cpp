/*
 * Binds the names used in content to AudioSource's members. A component's type and field keys are
 * looked up by these strings, so changing one breaks the files that use it.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

void RegisterAudioTypes() {
    RegisterComponent<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& f) {
        f.Field("clip", &AudioSource::clip);
        f.Field("volume", &AudioSource::volume);
        f.Field("mute", &AudioSource::mute);
        f.Field("loop", &AudioSource::loop);
        f.Field("playOnAwake", &AudioSource::playOnAwake);
        f.Field("pitch", &AudioSource::pitch);
        f.Field("ignoreTimeScale", &AudioSource::ignoreTimeScale);
        // Answers with the state after the call: a refused Play gives false unless something on
        // the source is still playing.
        f.Operation("Play", [](AudioSource& s, const Json&) {
            s.Play();
            return Json(s.isPlaying());
        });
        f.Operation("Stop", [](AudioSource& s, const Json&) {
            s.Stop();
            return Json();
        });
        f.Operation("isPlaying", [](AudioSource& s, const Json&) { return Json(s.isPlaying()); });
    });
}

}  // namespace eng
