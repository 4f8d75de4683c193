#pragma once
// A backend without a device: it records the voices and their settings, which is all
// headless runs and tests need.
#include "engine/audio/AudioBackend.h"

#include <vector>

namespace eng {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        AudioClip clip;
        VoiceSettings settings;
        bool paused = false;
    };

    NullAudioBackend();
    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetLoop(VoiceId voice, bool loop) override;

    // The voice, or null once stopped.
    const Voice* Find(VoiceId voice) const;
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Entry {
        VoiceId id;
        Voice voice;
    };
    Voice* Get(VoiceId voice);
    // A list, with room for as many as the device mixes: voices come and go allocating nothing.
    std::vector<Entry> voices_;
    VoiceId next_ = 1;
};

}  // namespace eng
