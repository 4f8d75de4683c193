/*
 * Hands out and retires handle slots, reusing freed ones under a new generation so that old
 * handles stop matching.
 */
#include "engine/core/Handle.h"

namespace eng {

HandleTable& HandleTable::Get() {
    static HandleTable t;
    return t;
}

HandleId HandleTable::Add(Handled* p) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({nullptr, 1});
    }
    slots_[index].ptr = p;
    return {index, slots_[index].generation};
}

void HandleTable::Remove(HandleId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // A stale id must not free the slot's present occupant.
    if (s.generation != id.generation) return;
    s.ptr = nullptr;
    // On wrap-around 0 is skipped, as null handles carry it.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

}  // namespace eng
