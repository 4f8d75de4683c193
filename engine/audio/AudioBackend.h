#pragma once
// Where sources' voices are heard. The sources keep the playback state (position, end of
// clip); a backend only makes the sound, so a null backend loses nothing but the noise.
#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace eng {

using VoiceId = uint32_t;  // 0: no voice

// What a backend knows of a voice it started. Unknown: it keeps no playback of its own
// (the source's clock decides); Ended: the voice has played out or was stopped.
enum class VoiceState : uint8_t { Unknown, Playing, Ended };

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
    // A device plays in real time whatever the game's time scale: sources ask it here
    // whether their voices still sound.
    virtual VoiceState State(VoiceId) { return VoiceState::Unknown; }
};

}  // namespace eng
