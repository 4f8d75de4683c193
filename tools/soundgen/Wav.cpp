/*
 * Builds a whole WAV file in memory, a 44-byte header followed by 16-bit samples, and writes it to
 * disk in one call. Both the header numbers and the samples go through one helper that fixes the
 * byte order.
 */
#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace soundgen {

namespace {
// WAV is little-endian whatever the machine.
void Put(std::string& out, uint32_t v, int bytes) {
    // Lowest byte first: 22050 is 0x5622, so four bytes come out as 22 56 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

bool WriteWav(const SynthClip& clip, const std::string& path, std::string& error) {
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<uint32_t>(clip.sampleRate);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data header, then
    // the samples.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);        // format chunk size
    Put(out, 1, 2);         // PCM
    Put(out, 1, 2);         // mono
    Put(out, rate, 4);      // frames per second
    Put(out, rate * 2, 4);  // bytes per second
    Put(out, 2, 2);         // bytes per frame
    Put(out, 16, 2);        // bits per sample
    out += "data";
    Put(out, dataBytes, 4);
    for (float v : clip.samples) {
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5
        // rounds to 16384.
        const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<uint16_t>(s), 2);
    }
    std::ofstream f(path, std::ios::binary);
    if (f) f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace soundgen
