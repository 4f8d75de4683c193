#pragma once
// What a world has to draw: its render components register here while they are enabled
// and active. It exists without any renderer, so cameras answer questions in headless
// runs too; the render system only reads it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class World;
class MeshRenderer;
class Camera;
class Light;
class ParticleEmitter;
class Halo;
class RenderSettings;
class PostProcessVolume;

namespace render {

// Unordered, O(1) add and remove; each item keeps its own slot number.
template <class T>
class DenseList {
public:
    void Add(T* item, int32_t& slot) {
        if (slot >= 0) return;
        slot = static_cast<int32_t>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void Remove(int32_t& slot) {
        if (slot < 0) return;
        const auto i = static_cast<size_t>(slot);
        items_[i] = items_.back();
        slots_[i] = slots_.back();
        *slots_[i] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

private:
    std::vector<T*> items_;
    std::vector<int32_t*> slots_;
};

// Kept in the order of enabling: "the first camera" means the first one enabled.
template <class T>
class OrderedList {
public:
    void Add(T* item) {
        for (T* i : items_)
            if (i == item) return;
        items_.push_back(item);
    }
    void Remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

private:
    std::vector<T*> items_;
};

class RenderRegistry {
public:
    static RenderRegistry& For(World& world);
    static RenderRegistry* Find(const World& world);
    // Forgets the world's registry once nothing is registered in it.
    static void ReleaseIfEmpty(const World& world);

    DenseList<MeshRenderer> renderers;
    DenseList<ParticleEmitter> emitters;
    DenseList<Halo> halos;
    OrderedList<Camera> cameras;
    OrderedList<Light> lights;
    OrderedList<RenderSettings> settings;
    OrderedList<PostProcessVolume> volumes;

    bool empty() const;
};

// The bit of a layer in a camera's culling mask; layers outside 0..31 are in no mask.
inline uint32_t LayerBit(int32_t layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

}  // namespace render
}  // namespace eng
