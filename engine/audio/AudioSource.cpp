/*
 * Keeps the playback clock of one main clip and any number of overlapping one-shots, and passes
 * their sound to the backend of the world's AudioSystem. Play and PlayOneShot start voices, Sync
 * forwards changed settings to those running, and Advance moves the clocks and removes what has
 * ended. All voices share `applied_`, the settings last passed on, so StartVoice syncs before it
 * adds one. Without an AudioSystem voices get id 0, and the playback state is still kept.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

#include <cmath>

namespace eng {

namespace {
AudioBackend* BackendOf(const World& w) {
    AudioSystem* s = AudioSystem::Find(w);
    if (!s) {
        static bool warned = false;
        if (!warned) LogWarning("audio source used on a world without an AudioSystem: playback is not advanced");
        warned = true;
        return nullptr;
    }
    return &s->backend();
}
}  // namespace

VoiceSettings AudioSource::Wanted() const { return {math::Clamp01(volume), pitch, loop, mute}; }

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    LogWarning("audio source on \"" + object()->Path() + "\" cannot play while disabled or inactive");
    return false;
}

VoiceId AudioSource::StartVoice(const AudioClip& c, float volumeScale, bool looping) {
    AudioBackend* b = BackendOf(world());
    if (!b) return 0;
    Sync(*b);  // voices already playing are brought up to date, so all share `applied_`
    VoiceSettings s = applied_;
    s.volume = math::Clamp01(s.volume * volumeScale);
    s.loop = looping;
    return b->Play(c, s);
}

// Clearing the id makes a second call harmless. The caller removes the Voice itself.
void AudioSource::StopVoice(Voice& v) {
    if (v.id == 0) return;
    if (AudioSystem* s = AudioSystem::Find(world())) s->backend().Stop(v.id);
    v.id = 0;
}

// The flag is set before the system is looked up, so the source counts as paused even when there
// is no backend to tell.
void AudioSource::SetVoicesPaused(bool paused) {
    paused_ = paused;
    AudioSystem* s = AudioSystem::Find(world());
    if (!s) return;
    if (main_ && main_->id) s->backend().SetPaused(main_->id, paused);
    for (auto& v : oneShots_)
        if (v.id) s->backend().SetPaused(v.id, paused);
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    // A pause covers the whole source, so playing the clip anew also resumes one-shots that were
    // held.
    UnPause();
    if (main_) StopVoice(*main_);
    main_.reset();
    // A clip of length 0 would end at once, so it is kept only when looping, where it counts as
    // playing until stopped.
    if (!clip || (clip.length() <= 0 && !loop)) return;
    main_ = Voice{StartVoice(clip, 1, loop), clip, 0, 1, world().time().frameCount};
}

void AudioSource::Stop() {
    if (main_) StopVoice(*main_);
    main_.reset();
    for (auto& v : oneShots_) StopVoice(v);
    oneShots_.clear();
    // Cleared directly, as no voices are left to tell.
    paused_ = false;
}

void AudioSource::Pause() {
    // An idle source is not marked paused, so a one-shot started later isn't held by an earlier
    // Pause.
    if (!paused_ && isPlaying()) SetVoicesPaused(true);
}

void AudioSource::UnPause() {
    if (paused_) SetVoicesPaused(false);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    if (!CanPlay() || !c || c.length() <= 0) return;
    oneShots_.push_back(Voice{StartVoice(c, volumeScale, false), c, 0, volumeScale, world().time().frameCount});
}

bool AudioSource::isPlaying() const { return !paused_ && (main_.has_value() || !oneShots_.empty()); }

void AudioSource::OnPrepare() {
    oneShots_.reserve(1);  // a pooled car's horn
    if (AudioSystem* s = AudioSystem::Find(world())) s->Reserve(this);
}

void AudioSource::OnEnable() {
    if (AudioSystem* s = AudioSystem::Find(world())) s->Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* s = AudioSystem::Find(world())) s->Unregister(this);
}

// Only differences from `applied_` reach the backend, so an unchanged source costs no calls.
// Volume is scaled again for each voice: source volume 0.5 with a one-shot scale of 0.4 sends 0.2.
void AudioSource::Sync(AudioBackend& b) {
    const VoiceSettings want = Wanted();
    const bool volumeChanged = want.volume != applied_.volume;
    const bool muteChanged = want.mute != applied_.mute;
    const bool pitchChanged = want.pitch != applied_.pitch;
    const bool loopChanged = want.loop != applied_.loop;
    if (!volumeChanged && !muteChanged && !pitchChanged && !loopChanged) return;
    auto push = [&](const Voice& v) {
        if (v.id == 0) return;
        if (volumeChanged) b.SetVolume(v.id, math::Clamp01(want.volume * v.volumeScale));
        if (muteChanged) b.SetMute(v.id, want.mute);
        if (pitchChanged) b.SetPitch(v.id, want.pitch);
    };
    if (main_) {
        push(*main_);
        // One-shots never loop, so only the clip hears the flag.
        if (loopChanged && main_->id) b.SetLoop(main_->id, want.loop);
    }
    for (auto& v : oneShots_) push(v);
    applied_ = want;
}

void AudioSource::Advance(AudioBackend& b, double dt, uint64_t frame) {
    if (paused_) return;
    // A voice started during this frame counts its time from the next one. Where the
    // backend plays the voice itself (a device, in real time), its word ends the voice: a
    // world crawling at a time scale of 0.0001 must not hold a finished clip for hours,
    // nor cut one the device is still playing.
    const double step = dt * std::abs(pitch);
    auto advance = [&](Voice& v, bool looping) {  // false once the voice has ended
        if (v.startFrame != frame) v.position += step;
        const double len = v.clip.length();
        // The backend's Ended wins over the clock. Otherwise, for a 2 s clip at 2.1 s, a loop
        // wraps to 0.1, a one-shot reported Playing is held at 2, and one reported Unknown ends.
        const VoiceState state = b.State(v.id);
        if (state == VoiceState::Ended) return false;
        if (v.position < len) return true;
        if (looping) {
            v.position = len > 0 ? std::fmod(v.position, len) : 0;  // 0: a silent endless loop
            return true;
        }
        if (state == VoiceState::Playing) {
            v.position = len;
            return true;
        }
        return false;
    };
    if (main_ && !advance(*main_, loop)) {
        // Stopped explicitly, because the clock alone may have decided the end.
        StopVoice(*main_);
        main_.reset();
    }
    // The index moves on only past a voice that is kept, since erasing shifts the next one into
    // its place.
    for (size_t i = 0; i < oneShots_.size();) {
        if (advance(oneShots_[i], false)) {
            ++i;
        } else {
            StopVoice(oneShots_[i]);
            oneShots_.erase(oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace eng
