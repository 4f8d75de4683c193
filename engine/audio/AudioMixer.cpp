/*
 * Turns control calls into commands for the render side, which applies them, mixes the sounding
 * voices to mono, limits the sum and writes it to both stereo channels. A voice exists twice, as a
 * Slot on the game side and a Voice on the audio side, matched by slot index and id. Play fills a
 * free Slot and sends the samples' address; when the voice ends, ReleaseVoice reports it and
 * Collect frees the Slot. Gains move in small steps, so starting a pause or a stop takes effect as
 * a short fade.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

namespace {
constexpr float kMaxPitch = 16;

// Stops exactly on the target instead of overshooting, so tests such as `g == 0` and `g != target`
// can be exact. From 0.995 towards 1 with step 0.01 the result is 1, not 1.005.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

float Volume01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Clip frames to advance per output frame. The sign of the pitch is dropped, a non-finite pitch
// counts as 1, and the magnitude is capped. A 22050 Hz clip on a 44100 Hz output has rateScale
// 0.5, so pitch 2 gives a step of 1.
double StepOf(float pitch, double rateScale) {
    return std::min(std::abs(std::isfinite(pitch) ? pitch : 1.0f), kMaxPitch) * rateScale;
}
}  // namespace

// The initialisers run before the check in the body, so they guard their own divisions. At 48000
// frames per second rampStep_ is 1/240, and the limiter's envelope falls to 1/e of its value in
// 0.15 s.
AudioMixer::AudioMixer(int outputRate)
    : outputRate_(outputRate),
      rampStep_(outputRate > 0 ? 1.0f / (0.005f * static_cast<float>(outputRate)) : 1.0f),
      limiterRelease_(outputRate > 0 ? std::exp(-1.0f / (0.15f * static_cast<float>(outputRate))) : 0.0f) {
    if (outputRate <= 0)
        throw std::invalid_argument("audio mixer: output rate must be > 0 frames per second, got " +
                                    std::to_string(outputRate));
}

// ---- game thread ----

void AudioMixer::Send(const Command& c) {
    // Commands that already wait go first, and a new one queues behind any that remain. This keeps
    // the order of calls, so a Stop can't overtake its Play.
    Flush();
    if (!pending_.empty() || !commands_.Push(c)) pending_.push_back(c);
}

void AudioMixer::Flush() {
    while (!pending_.empty() && commands_.Push(pending_.front())) pending_.pop_front();
}

void AudioMixer::Collect() {
    Released r;
    while (released_.Pop(r)) {
        Slot& s = slots_[r.slot];
        if (s.id != r.id) continue;
        // Clearing the slot drops the game side's reference to the samples, here rather than on
        // the audio thread, and makes the slot free for Play. With room again, the next shortage
        // may warn once more.
        s = Slot{};
        warnedFull_ = false;
    }
    Flush();
}

// A voice that was told to stop is no longer found, even while it fades: later control calls on it
// do nothing and State reports Ended.
int AudioMixer::FindSlot(VoiceId voice) const {
    if (voice == 0) return -1;
    for (int i = 0; i < kMaxVoices; ++i)
        if (slots_[i].id == voice && !slots_[i].stopping) return i;
    return -1;
}

VoiceId AudioMixer::Play(const AudioClip& clip, const VoiceSettings& settings) {
    Collect();
    const VoiceId id = nextId_++;
    // Ids run from 1 to 0x7fffffff and then start again, because 0 means no voice and the top bit
    // marks silent ones.
    if (nextId_ == kSilentBit) nextId_ = 1;
    std::shared_ptr<const AudioPcm> pcm = clip.pcm();
    if (!pcm || pcm->samples.empty() || pcm->sampleRate <= 0) return id | kSilentBit;
    int free = -1;
    for (int i = 0; i < kMaxVoices && free < 0; ++i)
        if (slots_[i].id == 0) free = i;
    if (free < 0) {
        if (!warnedFull_)
            LogWarning("audio: all " + std::to_string(kMaxVoices) + " voices are busy; \"" + clip.name() +
                       "\" is not heard");
        warnedFull_ = true;
        return 0;
    }
    Command c;
    c.kind = Command::Kind::Play;
    c.slot = static_cast<uint8_t>(free);
    c.id = id;
    // The command carries a bare pointer. The slot takes over the shared reference before the
    // command is sent, so the samples outlive their use by the audio side.
    c.samples = pcm->samples.data();
    c.frames = static_cast<uint32_t>(pcm->samples.size());
    c.rateScale = static_cast<double>(pcm->sampleRate) / outputRate_;
    c.settings = settings;
    slots_[free] = Slot{id, false, std::move(pcm)};
    Send(c);
    return id;
}

void AudioMixer::SendToVoice(VoiceId voice, Command::Kind kind, float value, bool flag) {
    Collect();
    const int slot = FindSlot(voice);
    if (slot < 0) return;
    Command c;
    c.kind = kind;
    c.slot = static_cast<uint8_t>(slot);
    c.id = voice;
    c.value = value;
    c.flag = flag;
    Send(c);
}

void AudioMixer::Stop(VoiceId voice) {
    // The command has to go out before the slot is marked: SendToVoice finds the voice through
    // FindSlot, which skips stopping slots.
    SendToVoice(voice, Command::Kind::Stop, 0, false);
    // The samples stay referenced until the audio side has faded the voice out.
    if (const int slot = FindSlot(voice); slot >= 0) slots_[slot].stopping = true;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) { SendToVoice(voice, Command::Kind::Volume, volume, false); }
void AudioMixer::SetMute(VoiceId voice, bool mute) { SendToVoice(voice, Command::Kind::Mute, 0, mute); }
void AudioMixer::SetPitch(VoiceId voice, float pitch) { SendToVoice(voice, Command::Kind::Pitch, pitch, false); }
void AudioMixer::SetPaused(VoiceId voice, bool paused) { SendToVoice(voice, Command::Kind::Pause, 0, paused); }
void AudioMixer::SetLoop(VoiceId voice, bool loop) { SendToVoice(voice, Command::Kind::Loop, 0, loop); }

void AudioMixer::SetMasterVolume(float volume) {
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    Command c;
    c.kind = Command::Kind::Master;
    c.value = masterVolume_;
    Collect();
    Send(c);
}

VoiceState AudioMixer::State(VoiceId voice) {
    if (voice == 0 || (voice & kSilentBit)) return VoiceState::Unknown;
    Collect();
    return FindSlot(voice) >= 0 ? VoiceState::Playing : VoiceState::Ended;
}

int AudioMixer::voiceCount() {
    Collect();
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.id != 0; }));
}

// ---- audio thread ----

void AudioMixer::Apply(const Command& c) {
    // Handled first because it belongs to no voice; its slot and id are just defaults.
    if (c.kind == Command::Kind::Master) {
        master_ = c.value;
        return;
    }
    Voice& v = voices_[c.slot];
    if (c.kind == Command::Kind::Play) {
        v = Voice{};
        v.id = c.id;
        v.samples = c.samples;
        v.frames = c.frames;
        v.rateScale = c.rateScale;
        v.step = StepOf(c.settings.pitch, c.rateScale);
        v.volume = Volume01(c.settings.volume);
        v.mute = c.settings.mute;
        v.loop = c.settings.loop;
        v.gain = v.Target();  // a clip's own attack shapes its start
        return;
    }
    if (v.id != c.id) return;  // it ended on its own before the command came
    switch (c.kind) {
        case Command::Kind::Stop: v.stopping = true; break;
        case Command::Kind::Volume: v.volume = Volume01(c.value); break;
        case Command::Kind::Mute: v.mute = c.flag; break;
        case Command::Kind::Pitch: v.step = StepOf(c.value, v.rateScale); break;
        case Command::Kind::Pause: v.paused = c.flag; break;
        case Command::Kind::Loop: v.loop = c.flag; break;
        case Command::Kind::Play:
        case Command::Kind::Master: break;
    }
}

// The id is read before the voice is cleared. Once the report is pushed the game side may free the
// samples, so nothing may read them afterwards.
void AudioMixer::ReleaseVoice(int slot) {
    Voice& v = voices_[slot];
    released_.Push(Released{static_cast<uint8_t>(slot), v.id});
    v = Voice{};
}

// Resamples by linear interpolation: at position 2.25 it takes 0.75 of frame 2 and 0.25 of frame
// 3. Gain and position are worked on as locals and stored back after the loop.
bool AudioMixer::MixVoice(Voice& v, float* out, int n) {
    const float target = v.Target();
    const float* s = v.samples;
    const uint32_t frames = v.frames;
    const double length = frames;
    float g = v.gain;
    double pos = v.position;
    bool playing = true;
    for (int i = 0; i < n; ++i) {
        // Faded out: a paused voice holds its place, a stopped one is done.
        if (g == 0 && (v.paused || v.stopping)) break;
        if (g != target) g = Approach(g, target, rampStep_);
        const auto at = static_cast<uint32_t>(pos);
        const auto frac = static_cast<float>(pos - at);
        const float a = s[at];
        // The last frame leads into the first one of a loop, or into silence for a one-shot, so no
        // read goes past the end.
        const float b = at + 1 < frames ? s[at + 1] : (v.loop ? s[0] : 0.0f);
        out[i] += (a + (b - a) * frac) * g;
        pos += v.step;
        if (pos >= length) {
            if (!v.loop) {
                playing = false;
                break;
            }
            // Keeps the overshoot so the loop stays in time: position 100.5 in a 100-frame clip
            // becomes 0.5. It also copes with a step longer than the whole clip.
            pos = std::fmod(pos, length);
        }
    }
    v.gain = g;
    v.position = pos;
    return playing;
}

// Moves the position by `n` frames at once, with the same end and wrap rules as MixVoice but
// without reading samples.
bool AudioMixer::SkipVoice(Voice& v, int n) {
    v.position += v.step * n;
    if (v.position < v.frames) return true;
    if (!v.loop) return false;
    v.position = std::fmod(v.position, static_cast<double>(v.frames));
    return true;
}

void AudioMixer::Render(float* out, int frames) {
    Command c;
    while (commands_.Pop(c)) Apply(c);

    // mix_ holds kChunk frames, so a larger request is split: 1200 frames become 512, 512 and 176.
    for (int done = 0; done < frames;) {
        const int n = std::min(kChunk, frames - done);
        std::fill_n(mix_.begin(), n, 0.0f);
        for (int slot = 0; slot < kMaxVoices; ++slot) {
            Voice& v = voices_[slot];
            if (v.id == 0) continue;
            // Both must be zero: a voice fading out still has gain, and one about to fade in has a
            // target, so either is mixed.
            const bool silent = v.gain == 0 && v.Target() == 0;
            // Tested before the pause, so a voice stopped while paused is released instead of
            // holding its slot.
            if (silent && v.stopping) {
                ReleaseVoice(slot);
                continue;
            }
            if (silent && v.paused) continue;
            // Muted voices go on in silence, so they are heard again from where they got to.
            const bool playing = silent ? SkipVoice(v, n) : MixVoice(v, mix_.data(), n);
            if (!playing || (v.stopping && v.gain == 0)) ReleaseVoice(slot);
        }
        float* o = out + 2 * static_cast<ptrdiff_t>(done);
        for (int i = 0; i < n; ++i) {
            if (masterGain_ != master_) masterGain_ = Approach(masterGain_, master_, rampStep_);
            const float x = mix_[i] * masterGain_;
            // Instant attack, slow release: the output never passes the ceiling, and a
            // crowd of voices is turned down instead of clipped.
            limiterEnvelope_ = std::max(std::abs(x), limiterEnvelope_ * limiterRelease_);
            if (limiterEnvelope_ < 1e-9f) limiterEnvelope_ = 0;  // no denormals in long silences
            // The gain is the ceiling over the envelope: with an envelope of 1.8 samples are
            // halved, so a peak of 1.8 comes out at 0.9.
            const float y = limiterEnvelope_ > kLimiterCeiling ? x * (kLimiterCeiling / limiterEnvelope_) : x;
            o[2 * i] = y;
            o[2 * i + 1] = y;
        }
        done += n;
    }
}

}  // namespace eng
