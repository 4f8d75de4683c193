#pragma once
// Puts the synthesized sounds into the engine's clip library, so sources that name them
// ("Engine", "Horn1", "Music1" ...) play real samples and have real lengths.
namespace soundgen {

// Synthesizes every clip at `sampleRate` and registers each under its name.
void RegisterSynthesizedClips(int sampleRate = 22050);

}  // namespace soundgen
