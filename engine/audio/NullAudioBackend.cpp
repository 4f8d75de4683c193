/*
 * Stands in for a sound device with a plain list of voices: Play appends one, the setters find it
 * by id and store the value, and Stop removes it. Nothing here ends a voice by itself, and an id
 * that is not in the list is ignored.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace eng {

NullAudioBackend::NullAudioBackend() { voices_.reserve(AudioMixer::kMaxVoices); }

VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings) {
    // Ids count up from 1 and are not handed out again after Stop, so an old id does not reach a
    // newer voice.
    const VoiceId id = next_++;
    voices_.push_back({id, Voice{clip, settings, false}});
    return id;
}

// Fills the gap with the last voice instead of shifting the rest, so the order changes and a
// pointer from Find must not be kept across this call.
void NullAudioBackend::Stop(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Entry& e) { return e.id == voice; });
    if (it == voices_.end()) return;
    *it = std::move(voices_.back());
    voices_.pop_back();
}

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const NullAudioBackend*>(this)->Find(voice));
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Entry& e) { return e.id == voice; });
    return it == voices_.end() ? nullptr : &it->voice;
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
