/*
 * Turns a clip name, or the whole list, into synthesized samples. One fixed table pairs each name
 * with a loop flag and a function of the sample rate; the name list, the single lookup and the
 * batch run all read it, so its order is the order callers see. Both synthesis calls check the
 * rate before a recipe runs. The batch call then shares the recipes out among threads that claim
 * them through one atomic counter.
 */
#include "tools/soundgen/SoundGen.h"

#include "tools/soundgen/Recipes.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>

namespace soundgen {

namespace {
using recipes::Song;

struct Recipe {
    std::string name;
    bool loop;
    std::function<std::vector<float>(int)> make;
};

// Built on the first call and unchanged after that, so the worker threads read it without a lock.
// New long clips belong at the end, where the workers start.
const std::vector<Recipe>& AllRecipes() {
    static const std::vector<Recipe> kRecipes = {
        {"Engine", true, recipes::Engine},
        {"Horn1", false, [](int sr) { return recipes::Horn(1, sr); }},
        {"Horn2", false, [](int sr) { return recipes::Horn(2, sr); }},
        {"Horn3", false, [](int sr) { return recipes::Horn(3, sr); }},
        {"Click", false, recipes::Click},
        {"Win", false, recipes::Win},
        {"Fail", false, recipes::Fail},
        {"Shot", false, recipes::Shot},
        {"Impact", false, recipes::Impact},
        {"Rain", true, recipes::Rain},
        {"Repair", false, recipes::Repair},
        {"Buy", false, recipes::Buy},
        {"CarHum", true, recipes::CarHum},
        {"GunCock", false, recipes::GunCock},
        {"Whistle", false, recipes::Whistle},
        {"Music1", true, [](int sr) { return recipes::Music(Song::World1, sr); }},
        {"Music2", true, [](int sr) { return recipes::Music(Song::World2, sr); }},
        {"Music3", true, [](int sr) { return recipes::Music(Song::World3, sr); }},
        {"Music4", true, [](int sr) { return recipes::Music(Song::World4, sr); }},
        {"MenuMusic", true, [](int sr) { return recipes::Music(Song::Menu, sr); }},
    };
    return kRecipes;
}

void CheckRate(int sampleRate) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        throw std::invalid_argument("sound synthesis: sample rate must be " + std::to_string(kMinSampleRate) + ".." +
                                    std::to_string(kMaxSampleRate) + " Hz, got " + std::to_string(sampleRate));
}

SynthClip Make(const Recipe& r, int sampleRate) { return SynthClip{r.name, sampleRate, r.loop, r.make(sampleRate)}; }
}  // namespace

const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const Recipe& r : AllRecipes()) names.push_back(r.name);
        return names;
    }();
    return kNames;
}

SynthClip Synthesize(const std::string& name, int sampleRate) {
    // Checked before the lookup, so a bad rate is the error reported even when the name is unknown
    // too.
    CheckRate(sampleRate);
    for (const Recipe& r : AllRecipes())
        if (r.name == name) return Make(r, sampleRate);
    throw std::invalid_argument("sound synthesis: no clip named \"" + name + "\"");
}

std::vector<SynthClip> SynthesizeAll(int sampleRate) {
    CheckRate(sampleRate);
    const auto& recipes = AllRecipes();
    std::vector<SynthClip> clips(recipes.size());
    // Each clip has its own noise seed, so the threads cannot change what is made. The
    // long music loops come last in the list and are taken first.
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic_flag failed = ATOMIC_FLAG_INIT;
    auto work = [&] {
        for (size_t k; (k = next++) < recipes.size();) {
            // With 20 recipes, k = 0 gives i = 19 (MenuMusic) and k = 19 gives i = 0 (Engine).
            // Each k is handed out once, so no two threads write the same clip.
            const size_t i = recipes.size() - 1 - k;
            try {
                clips[i] = Make(recipes[i], sampleRate);
            } catch (...) {
                // An exception leaving a thread function would end the program, so it is stored
                // here. The flag lets one thread write it; later failures are dropped.
                if (!failed.test_and_set()) failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, which becomes 1. The calling thread also works, so the
    // pool holds one fewer.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, recipes.size());
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The joins must come before failure and clips are read, since they make the workers' writes
    // visible here.
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    return clips;
}

}  // namespace soundgen
