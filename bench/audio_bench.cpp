// Sound: the mixer's cost per device block, and making every clip at start-up.
#include "engine/audio/AudioMixer.h"
#include "tools/soundgen/SoundGen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBlock = 1024;
constexpr int kDeviceRate = 48000;

// 32 looping voices of 22050 Hz clips, resampled to the device rate, in a 1024-frame block;
// range(0) = 1 plays them at mixed pitches, as traffic and the truck engine do.
void BM_MixVoicesPerBlock(benchmark::State& state) {
    auto pcm = std::make_shared<eng::AudioPcm>();
    pcm->sampleRate = 22050;
    pcm->samples.resize(22050);
    for (size_t i = 0; i < pcm->samples.size(); ++i) pcm->samples[i] = static_cast<float>(i % 100) * 0.002f - 0.1f;
    const eng::AudioClip clip = eng::AudioClips::Register("bench/voice", pcm);
    eng::AudioMixer mixer(kDeviceRate);
    for (int v = 0; v < 32; ++v) {
        const float pitch = state.range(0) ? 0.8f + 0.05f * static_cast<float>(v) : 1.0f;
        mixer.Play(clip, {0.5f, pitch, true, false});
    }
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        mixer.Render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["block_ms_of_audio"] = 1000.0 * kBlock / kDeviceRate;
}
BENCHMARK(BM_MixVoicesPerBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every clip and music loop at the app's start-up rate; this is the wait before the menu.
void BM_SynthesizeAllClips(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = soundgen::SynthesizeAll(22050);
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
