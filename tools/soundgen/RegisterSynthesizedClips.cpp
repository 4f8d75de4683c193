/*
 * Synthesizes all clips, then hands each one's samples to the engine's library in a shared PCM
 * buffer.
 */
#include "tools/soundgen/RegisterSynthesizedClips.h"

#include "engine/audio/AudioClip.h"
#include "tools/soundgen/SoundGen.h"

#include <memory>

namespace soundgen {

void RegisterSynthesizedClips(int sampleRate) {
    // The reference is non-const so the samples can be moved out.
    for (SynthClip& c : SynthesizeAll(sampleRate)) {
        auto pcm = std::make_shared<eng::AudioPcm>();
        pcm->samples = std::move(c.samples);
        pcm->sampleRate = c.sampleRate;
        eng::AudioClips::Register(c.name, std::move(pcm));
    }
}

}  // namespace soundgen
