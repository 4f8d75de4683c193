#pragma once
// 16-bit mono PCM WAV files, for listening to the clips and checking them with other tools.
#include "tools/soundgen/SoundGen.h"

#include <string>

namespace soundgen {

// Writes `clip` to `path`; false with `error` set when the file cannot be written.
bool WriteWav(const SynthClip& clip, const std::string& path, std::string& error);

}  // namespace soundgen
