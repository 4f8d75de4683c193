#pragma once
// A sound emitter on an object. The fields are plain tunables: code and content write
// them directly and the AudioSystem passes changes to the backend each frame.
//
// Playback runs on scaled game time (set ignoreTimeScale for real time): a clip is
// playing for its length, divided by |pitch|, of game time after Play, so a world paused
// at a time scale of 0.0001 keeps its sources playing. A device backend plays in real
// time, and there its voices end when the device has played them out, whatever the time
// scale. Muting only silences: a muted source keeps playing and is heard again from
// wherever it got to.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

#include <optional>
#include <vector>

namespace eng {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1;  // 0..1
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source is enabled
    float pitch = 1;          // also the playback rate
    bool ignoreTimeScale = false;

    // Starts `clip` from the beginning. A disabled or inactive source refuses with a
    // warning; a missing or zero-length clip plays nothing.
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `c` once at volume × volumeScale beside the clip, without changing `clip`.
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);

    // True while the clip or a one-shot plays and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip, seconds (0 when it is not playing).
    float time() const { return main_ ? static_cast<float>(main_->position) : 0.0f; }
    size_t oneShotCount() const { return oneShots_.size(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnPrepare() override;  // its place in the audio system's list and a one-shot's, ahead

private:
    friend class AudioSystem;
    struct Voice {
        VoiceId id = 0;
        AudioClip clip;
        double position = 0;
        float volumeScale = 1;
        uint64_t startFrame = 0;
    };

    VoiceSettings Wanted() const;
    bool CanPlay() const;
    void SetVoicesPaused(bool paused);
    VoiceId StartVoice(const AudioClip& c, float volumeScale, bool looping);
    void StopVoice(Voice& v);
    // Called by the AudioSystem once per frame.
    void Sync(AudioBackend& backend);
    void Advance(AudioBackend& backend, double dt, uint64_t frame);

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    VoiceSettings applied_;  // as last passed to the backend
    bool reserved_ = false;  // made ahead: its place in the system's list is kept until enabled
};

}  // namespace eng
