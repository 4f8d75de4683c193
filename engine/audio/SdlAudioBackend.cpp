/*
 * Opens an SDL playback device and feeds it from a mixer. Create checks the options, starts SDL's
 * audio subsystem, opens the device paused, builds the mixer and only then lets the callback run.
 * From there the voice calls go straight to the mixer, while Callback has it fill SDL's buffers on
 * the audio thread. A successful SDL_InitSubSystem is paired with one SDL_QuitSubSystem, in Create
 * if opening fails and otherwise in the destructor.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace eng {

namespace {
std::string SdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no details";
}

std::string CheckOptions(const SdlAudioOptions& o) {
    if (o.sampleRate != 44100 && o.sampleRate != 48000)
        return "sample rate must be 44100 or 48000, got " + std::to_string(o.sampleRate);
    const int b = o.bufferFrames;
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
    // 992 and is refused.
    if (b < 256 || b > 8192 || (b & (b - 1)) != 0)
        return "buffer must be a power of two from 256 to 8192 frames, got " + std::to_string(b);
    return {};
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Create(const SdlAudioOptions& options, std::string& error) {
    error = CheckOptions(options);
    if (!error.empty()) {
        error = "cannot open the sound device: " + error;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = "cannot open the sound device: no audio driver (" + SdlError() +
                "). Set SDL_AUDIODRIVER (\"dummy\" for none) or run without sound.";
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    b->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";

    SDL_AudioSpec want{};
    want.freq = options.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(options.bufferFrames);
    want.callback = &SdlAudioBackend::Callback;
    // SDL holds this raw pointer while the device is open, so the backend must stay at one
    // address: it lives on the heap and cannot be copied.
    want.userdata = b.get();
    SDL_AudioSpec got{};
    // SDL converts the format and channels for us; a device rate other than ours is
    // mixed at directly, which is cheaper than converting.
    b->device_ = SDL_OpenAudioDevice(options.device.empty() ? nullptr : options.device.c_str(), 0, &want, &got,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (b->device_ == 0) {
        error = "cannot open the sound device" + (options.device.empty() ? "" : " \"" + options.device + "\"") +
                " with the \"" + b->driver_ + "\" driver: " + SdlError();
        // device_ is still 0, so the destructor of b returns early and the subsystem has to be
        // released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Takes the rate the device really gave, known only after opening: a request for 48000 may
    // come back as 44100.
    b->mixer_ = std::make_unique<AudioMixer>(got.freq);
    SDL_PauseAudioDevice(b->device_, 0);  // opened paused: start the callback now the mixer exists
    return b;
}

std::unique_ptr<AudioBackend> SdlAudioBackend::CreateOrNull(const SdlAudioOptions& options) {
    std::string error;
    if (auto b = Create(options, error)) return b;
    LogError(error + "; the game runs without sound");
    return std::make_unique<NullAudioBackend>();
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ == 0) return;
    // Runs before mixer_ is destroyed, since members go after this body; the callback would
    // otherwise render from a dead mixer.
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    // One frame is two floats, 8 bytes, so 8192 bytes make 1024 frames. The count comes from SDL's
    // bytes because the device may use another buffer size than the one requested.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    b->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings) {
    return mixer_->Play(clip, settings);
}
void SdlAudioBackend::Stop(VoiceId voice) { mixer_->Stop(voice); }
void SdlAudioBackend::SetVolume(VoiceId voice, float volume) { mixer_->SetVolume(voice, volume); }
void SdlAudioBackend::SetMute(VoiceId voice, bool mute) { mixer_->SetMute(voice, mute); }
void SdlAudioBackend::SetPitch(VoiceId voice, float pitch) { mixer_->SetPitch(voice, pitch); }
void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) { mixer_->SetPaused(voice, paused); }
void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) { mixer_->SetLoop(voice, loop); }

}  // namespace eng
