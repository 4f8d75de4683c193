#include "engine/audio/NullAudioBackend.h"

namespace eng {

VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings) {
    const VoiceId id = next_++;
    voices_[id] = Voice{clip, settings, false};
    return id;
}

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Get(voice)) v->settings.volume = volume;
}
void NullAudioBackend::SetMute(VoiceId voice, bool mute) {
    if (Voice* v = Get(voice)) v->settings.mute = mute;
}
void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Get(voice)) v->settings.pitch = pitch;
}
void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Get(voice)) v->paused = paused;
}
void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Get(voice)) v->settings.loop = loop;
}

}  // namespace eng
