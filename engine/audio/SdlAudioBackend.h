#pragma once
// Voices heard on the sound device: an AudioMixer fed to an SDL audio callback (stereo
// float). Call it from one game thread; the callback runs on SDL's audio thread.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

#include <memory>
#include <string>

namespace eng {

struct SdlAudioOptions {
    int sampleRate = 48000;  // 44100 or 48000; the device may give another rate
    int bufferFrames = 1024;  // per callback, a power of two from 256 to 8192
    std::string device;       // empty: the system's default output
};

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the device; null with `error` set when the options are bad or no device opens.
    static std::unique_ptr<SdlAudioBackend> Create(const SdlAudioOptions& options, std::string& error);
    // The device backend, or (with the reason logged as an error) a NullAudioBackend, so a
    // machine without sound still runs the game.
    static std::unique_ptr<AudioBackend> CreateOrNull(const SdlAudioOptions& options = {});

    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMute(VoiceId voice, bool mute) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Update() override { mixer_->Update(); }
    VoiceState State(VoiceId voice) override { return mixer_->State(voice); }

    void SetMasterVolume(float volume) { mixer_->SetMasterVolume(volume); }
    float masterVolume() const { return mixer_->masterVolume(); }
    // Voices still sounding (or fading out).
    int voiceCount() { return mixer_->voiceCount(); }
    int sampleRate() const { return mixer_->outputRate(); }
    const std::string& driverName() const { return driver_; }

private:
    SdlAudioBackend() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);

    uint32_t device_ = 0;
    std::string driver_;
    std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace eng
