#pragma once
// Bullet's small blocks (broadphase nodes and proxies, shapes, contact algorithms, short
// arrays) come and go with every body that enters or leaves the simulation, as pooled cars
// do. Every Bullet allocation of the process goes through here: blocks up to kLargestPooled
// bytes are kept on free lists by size and reused, so bodies coming and going take nothing
// from the heap once the lists hold what a scene needs. Larger blocks go straight to the
// upstream allocator. Installed before the first Bullet allocation (static initialisation of
// the physics module); the sanitizer builds leave Bullet on its own allocator, so that they
// still see its memory faults.
#include <cstddef>
#include <cstdint>
#include <span>

namespace eng::bullet_heap {

constexpr size_t kLargestPooled = 1024;

// Where the heap's blocks come from (malloc and free unless told). The benchmarks count here.
using AllocFn = void* (*)(size_t);
using FreeFn = void (*)(void*);
void SetUpstream(AllocFn alloc, FreeFn free);

// Whether Bullet allocates here; PhysicsWorld asks, which also links the heap into every
// program with physics.
bool Installed();

// Blocks that Bullet will ask for at a peak still to come (bodies that join later): `count`
// requests of `bytes` each, as Bullet makes them (btAlignedAlloc). Afterwards each size class
// has at least as many blocks waiting as all the needs of that class together. Nothing
// without this heap installed.
struct Need {
    size_t bytes;
    size_t count;
};
void Reserve(std::span<const Need> needs);

struct Figures {
    uint64_t upstreamBlocks = 0;  // taken from upstream so far
    uint64_t reused = 0;          // handed out again from a free list
    size_t waitingBytes = 0;      // on the free lists now
};
Figures Stats();

}  // namespace eng::bullet_heap
