#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define TRUCK_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRUCK_SANITIZED_BUILD 1
#endif
#endif

namespace eng::bullet_heap {

namespace {

// Each block carries a tag and its size class in a header as long as the alignment malloc
// gives, so that what follows stays as aligned as malloc's own blocks.
constexpr size_t kHeader = alignof(std::max_align_t);
constexpr uint32_t kTag = 0x42484541;  // a block of this heap
struct Header {
    uint32_t tag;
    uint32_t cls;
};
static_assert(sizeof(Header) <= kHeader);
constexpr size_t kStep = 16;
constexpr size_t kClasses = kLargestPooled / kStep;
constexpr uint32_t kLarge = ~0u;

struct FreeBlock {
    FreeBlock* next;
};

struct Heap {
    AllocFn upstreamAlloc = &std::malloc;
    FreeFn upstreamFree = &std::free;
    std::array<FreeBlock*, kClasses> lists{};
    Figures figures;
    std::mutex mutex;  // Bullet runs on the frame thread; this is for anyone else
};

Heap& Get() {
    static Heap* heap = new Heap();  // never freed: blocks may be released during exit
    return *heap;
}

[[maybe_unused]] void* Take(size_t size) {
    Heap& h = Get();
    const size_t cls = size == 0 ? 0 : (size - 1) / kStep;
    std::lock_guard lock(h.mutex);
    if (cls < kClasses) {
        if (FreeBlock* b = h.lists[cls]) {
            h.lists[cls] = b->next;
            h.figures.reused++;
            h.figures.waitingBytes -= (cls + 1) * kStep;
            return b;
        }
    }
    const bool pooled = cls < kClasses;
    auto* raw = static_cast<unsigned char*>(h.upstreamAlloc(kHeader + (pooled ? (cls + 1) * kStep : size)));
    if (!raw) return nullptr;
    h.figures.upstreamBlocks++;
    *reinterpret_cast<Header*>(raw) = {kTag, pooled ? static_cast<uint32_t>(cls) : kLarge};
    return raw + kHeader;
}

[[maybe_unused]] void Give(void* p) {
    if (!p) return;
    Heap& h = Get();
    auto* raw = static_cast<unsigned char*>(p) - kHeader;
    const Header header = *reinterpret_cast<const Header*>(raw);
    std::lock_guard lock(h.mutex);
    if (header.tag != kTag) {  // Bullet's own, from before this heap was installed
        std::free(p);
        return;
    }
    const uint32_t cls = header.cls;
    if (cls != kLarge) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = h.lists[cls];
        h.lists[cls] = b;
        h.figures.waitingBytes += (cls + 1) * kStep;
        return;
    }
    h.upstreamFree(raw);
}

// Before any Bullet object can exist. The sanitizer builds leave Bullet on its own allocator.
const bool installed = [] {
#ifndef TRUCK_SANITIZED_BUILD
    btAlignedAllocSetCustom(&Take, &Give);
    return true;
#else
    return false;
#endif
}();

}  // namespace

bool Installed() { return installed; }

void SetUpstream(AllocFn alloc, FreeFn free) {
    Heap& h = Get();
    std::lock_guard lock(h.mutex);
    h.upstreamAlloc = alloc ? alloc : &std::malloc;
    h.upstreamFree = free ? free : &std::free;
}

void Reserve(std::span<const Need> needs) {
    if (!installed) return;
    // All are taken before any goes back, so that needs of one class add up; each taken
    // block holds the link to the one before.
    void* taken = nullptr;
    for (const Need& n : needs) {
        if (n.bytes < sizeof(void*) || n.bytes > kLargestPooled) continue;
        for (size_t i = 0; i < n.count; ++i) {
            void* b = btAlignedAlloc(n.bytes, 16);
            if (!b) break;
            *static_cast<void**>(b) = taken;
            taken = b;
        }
    }
    while (taken) {
        void* next = *static_cast<void**>(taken);
        btAlignedFree(taken);
        taken = next;
    }
}

Figures Stats() {
    Heap& h = Get();
    std::lock_guard lock(h.mutex);
    return h.figures;
}

}  // namespace eng::bullet_heap
