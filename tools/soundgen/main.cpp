// soundgen OUTDIR [--rate HZ]: writes every synthesized clip as OUTDIR/NAME.wav.
#include "tools/soundgen/SoundGen.h"
#include "tools/soundgen/Wav.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {
// Returns the exit code for a bad command line, so main can return the call itself. Code 1 is used
// for failures while making or writing clips.
int Usage() {
    std::fprintf(stderr, "usage: soundgen OUTDIR [--rate HZ]   (HZ %d..%d, default 22050)\n", soundgen::kMinSampleRate,
                 soundgen::kMaxSampleRate);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    int rate = 22050;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --rate with nothing after it fails this test and, because it starts with a dash, falls
        // through to Usage. If the option is repeated, the last value wins.
        if (arg == "--rate" && i + 1 < argc) {
            try {
                rate = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                // The index moved on before stoi threw, so argv[i] is the rejected value and not
                // the option.
                std::fprintf(stderr, "soundgen: --rate needs a whole number of Hz, got \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            outDir = arg;
        } else {
            return Usage();
        }
    }
    if (outDir.empty()) return Usage();
    try {
        std::filesystem::create_directories(outDir);
        const auto start = std::chrono::steady_clock::now();
        // The range of the rate is checked in this call, not during parsing: 5000 parses, then
        // throws, and the handler below returns 1.
        const auto clips = soundgen::SynthesizeAll(rate);
        // Taken before the loop, so the time covers synthesis and leaves out writing the files.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        for (const auto& c : clips) {
            std::string error;
            const std::string path = (std::filesystem::path(outDir) / (c.name + ".wav")).string();
            // The first failed write ends the run; files already written stay in place.
            if (!soundgen::WriteWav(c, path, error)) {
                std::fprintf(stderr, "soundgen: %s\n", error.c_str());
                return 1;
            }
            float peak = 0;
            double sum = 0;
            for (float v : c.samples) {
                peak = std::max(peak, std::abs(v));
                sum += static_cast<double>(v) * v;
            }
            // An empty clip would divide by zero, so its level is given as 0.
            const double rms = c.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(c.samples.size()));
            std::printf("%-10s %6.2f s %s peak %5.3f rms %5.3f  %s\n", c.name.c_str(), c.seconds(),
                        c.loop ? "loop    " : "one-shot", peak, rms, path.c_str());
        }
        std::printf("%zu clips at %d Hz, synthesized in %.0f ms\n", clips.size(), rate, ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
