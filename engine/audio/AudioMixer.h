#pragma once
// Voices mixed into one interleaved stereo float stream. One game thread calls the control
// methods and one audio thread calls Render; they talk only through two fixed-size rings,
// so Render never locks, allocates or frees. The game side keeps each voice's samples
// alive until the audio side reports the voice released.
#include "engine/audio/AudioBackend.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>

namespace eng {

namespace detail {
// Single-producer single-consumer queue of a fixed capacity (a power of two).
template <class T, size_t N>
class SpscRing {
    static_assert((N & (N - 1)) == 0, "ring capacity must be a power of two");

public:
    bool Push(const T& item) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == N) return false;
        items_[tail % N] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    bool Pop(T& item) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        item = items_[head % N];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, N> items_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};
}  // namespace detail

class AudioMixer {
public:
    static constexpr int kMaxVoices = 64;
    // Output above this level is turned down smoothly instead of clipping.
    static constexpr float kLimiterCeiling = 0.9f;

    explicit AudioMixer(int outputRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Game thread. A clip without samples gets a silent voice id that nothing refers to;
    // 0 when every voice is busy.
    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetMute(VoiceId voice, bool mute);
    void SetPitch(VoiceId voice, float pitch);
    void SetPaused(VoiceId voice, bool paused);
    void SetLoop(VoiceId voice, bool loop);
    // Playing until the audio side reports the voice released; Unknown for the silent ids
    // of clips without samples, which nothing plays.
    VoiceState State(VoiceId voice);
    void SetMasterVolume(float volume);  // clamped to 0..1
    float masterVolume() const { return masterVolume_; }
    // Voices the audio side has not yet reported released.
    int voiceCount();
    // Hands on commands that waited for room and lets go of released voices' samples;
    // every control call does this too.
    void Update() { Collect(); }

    // Audio thread: writes `frames` interleaved stereo frames to `out`.
    void Render(float* out, int frames);
    int outputRate() const { return outputRate_; }

private:
    struct Command {
        enum class Kind : uint8_t { Play, Stop, Volume, Mute, Pitch, Pause, Loop, Master };
        Kind kind = Kind::Stop;
        uint8_t slot = 0;
        VoiceId id = 0;
        float value = 0;
        bool flag = false;
        // Play only.
        const float* samples = nullptr;
        uint32_t frames = 0;
        double rateScale = 1;  // clip frames per output frame at pitch 1
        VoiceSettings settings;
    };
    struct Released {
        uint8_t slot = 0;
        VoiceId id = 0;
    };
    // Game side of a voice slot.
    struct Slot {
        VoiceId id = 0;  // 0: free
        bool stopping = false;
        std::shared_ptr<const AudioPcm> pcm;
    };
    // Audio side of a voice slot.
    struct Voice {
        VoiceId id = 0;  // 0: free
        const float* samples = nullptr;
        uint32_t frames = 0;
        double rateScale = 1;
        double position = 0;  // in clip frames
        double step = 1;      // clip frames per output frame
        float volume = 1;
        float gain = 0;  // as heard now; moves towards Target()
        bool mute = false, loop = false, paused = false, stopping = false;
        float Target() const { return mute || paused || stopping ? 0.0f : volume; }
    };

    static constexpr int kChunk = 512;
    // Marks the ids of silent voices, so State can tell them from voices that ended.
    static constexpr VoiceId kSilentBit = 0x80000000u;

    void Send(const Command& c);
    void Flush();
    void Collect();
    int FindSlot(VoiceId voice) const;
    void SendToVoice(VoiceId voice, Command::Kind kind, float value, bool flag);

    void Apply(const Command& c);
    void ReleaseVoice(int slot);
    // Mixes `n` frames of voice `v` into `out`; false once a one-shot has ended.
    bool MixVoice(Voice& v, float* out, int n);
    bool SkipVoice(Voice& v, int n);

    const int outputRate_;
    const float rampStep_;       // gain change per frame: a full swing takes 5 ms
    const float limiterRelease_;  // per-frame decay of the limiter's envelope

    // Game side.
    std::array<Slot, kMaxVoices> slots_{};
    std::deque<Command> pending_;  // waiting for room in the ring
    VoiceId nextId_ = 1;
    float masterVolume_ = 1;
    bool warnedFull_ = false;

    // Audio side.
    std::array<Voice, kMaxVoices> voices_{};
    float master_ = 1, masterGain_ = 1;
    float limiterEnvelope_ = 0;
    std::array<float, kChunk> mix_{};

    detail::SpscRing<Command, 1024> commands_;
    // A slot has at most one report outstanding (it is reused only after the game side has
    // read it), so this ring never fills.
    detail::SpscRing<Released, 2 * kMaxVoices> released_;
};

}  // namespace eng
