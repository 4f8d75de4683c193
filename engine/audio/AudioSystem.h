#pragma once
// Audio on one World: owns the backend, keeps the list of enabled sources and advances
// their playback in the frame's system pass. Create one per World (and destroy it
// before the World); sources reach it through Find.
#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"

#include <memory>
#include <vector>

namespace eng {

class AudioSource;

class AudioSystem : public System {
public:
    // Without a backend, a NullAudioBackend is used.
    explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Find(const World& world);
    // Throws std::logic_error when the world has no AudioSystem.
    static AudioSystem& Of(World& world);

    AudioBackend& backend() { return *backend_; }
    // Every enabled source, in the order they were enabled.
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void Frame() override;
    void SceneUnloading() override;

private:
    friend class AudioSource;
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void Reserve(AudioSource* s);  // a source made ahead, enabled later

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    int waiting_ = 0;  // sources made ahead in this scene, not yet enabled: room is kept for them
};

}  // namespace eng
