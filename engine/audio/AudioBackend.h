#pragma once
// Where sources' voices are heard. The sources keep the playback state (position, end of
// clip); a backend only makes the sound, so a null backend loses nothing but the noise.
#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace eng {

using VoiceId = uint32_t;  // 0: no voice

struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool mute = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetMute(VoiceId voice, bool mute) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // A source's loop flag changed while its clip plays.
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Once a frame, after the sources have passed on their changes.
    virtual void Update() {}
};

}  // namespace eng
