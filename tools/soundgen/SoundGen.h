#pragma once
// Every sound of the game, made from oscillators, noise, envelopes and filters: nothing
// is recorded or downloaded, and one sample rate always gives the same samples.
#include <string>
#include <vector>

namespace soundgen {

struct SynthClip {
    std::string name;
    int sampleRate = 0;
    bool loop = false;           // made to repeat without a seam
    std::vector<float> samples;  // mono, within -1..1
    float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 96000;

// The clip names, in the order SynthesizeAll returns them.
const std::vector<std::string>& ClipNames();
// One clip. Throws std::invalid_argument for an unknown name or a rate outside
// kMinSampleRate..kMaxSampleRate.
SynthClip Synthesize(const std::string& name, int sampleRate);
// Every clip, made on several threads.
std::vector<SynthClip> SynthesizeAll(int sampleRate);

}  // namespace soundgen
