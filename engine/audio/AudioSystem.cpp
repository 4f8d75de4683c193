/*
 * Keeps at most one audio system per world, found through a process-wide map, and drives its sound
 * each frame. Register and Unregister maintain the list of sources that Frame walks, while Reserve
 * counts the ones still to come so that a later Register finds room already allocated. The
 * constructor enters the map before it joins the world, and the destructor undoes both.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ListRoom.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace eng {

namespace {
std::unordered_map<const World*, AudioSystem*>& Registry() {
    static std::unordered_map<const World*, AudioSystem*> systems;
    return systems;
}
}  // namespace

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    auto [it, fresh] = Registry().emplace(&world, this);
    // emplace leaves the first system's entry alone, and no destructor runs for an object whose
    // constructor threw, so the first system can still be found.
    if (!fresh) throw std::logic_error("this world already has an AudioSystem");
    world_.AddSystem(this);
    // Sources enabled before the system existed.
    for (AudioSource* s : world_.FindObjectsOfType<AudioSource>())
        if (s->isActiveAndEnabled()) Register(s);
}

AudioSystem::~AudioSystem() {
    world_.RemoveSystem(this);
    Registry().erase(&world_);
}

AudioSystem* AudioSystem::Find(const World& world) {
    auto it = Registry().find(&world);
    return it == Registry().end() ? nullptr : it->second;
}

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* s = Find(world)) return *s;
    throw std::logic_error("no AudioSystem on this world: create one with AudioSystem(world)");
}

void AudioSystem::Register(AudioSource* s) {
    // A reserved source turns its kept place into a real one, so the total asked for below stays
    // the same: 3 listed and 2 waiting become 4 and 1, still 5.
    if (s->reserved_) {
        s->reserved_ = false;
        --waiting_;
    }
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) return;
    sources_.push_back(s);
    // Others take room too: keep it for those still made ahead.
    KeepRoomFor(sources_, sources_.size() + static_cast<size_t>(waiting_));
}

void AudioSystem::Reserve(AudioSource* s) {
    if (s->reserved_) return;
    s->reserved_ = true;
    ++waiting_;
    sources_.reserve(sources_.size() + static_cast<size_t>(waiting_));
}

void AudioSystem::SceneUnloading() { waiting_ = 0; }  // copies made ahead end with their scene

void AudioSystem::Unregister(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::Frame() {
    const Time& t = world_.time();
    for (AudioSource* s : sources_) {
        // Sync comes first so that field changes reach the backend before playback moves on.
        s->Sync(*backend_);
        s->Advance(*backend_, s->ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime, t.frameCount);
    }
    backend_->Update();
}

}  // namespace eng
