#include "bench/AllocCounter.h"

#include "engine/physics/BulletHeap.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace bench {

void Release(void* p);

namespace {

std::atomic<uint64_t> allocations{0};
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

void* Noted(void* p) {
    if (!p) return p;
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto size = static_cast<int64_t>(malloc_usable_size(p));
    const int64_t live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    int64_t peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

void* Allocate(std::size_t n) {
    if (void* p = Noted(std::malloc(n ? n : 1))) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    const auto align = static_cast<std::size_t>(a);
    void* p = nullptr;
    if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, n ? n : 1) != 0) throw std::bad_alloc();
    return Noted(p);
}

void* BulletAlloc(size_t n) { return Noted(std::malloc(n ? n : 1)); }

// Bullet's objects are made at run time, after this. Blocks its heap reuses are no heap
// allocation, so the count is of what that heap takes from here.
[[maybe_unused]] const bool bulletHooked = [] {
    eng::bullet_heap::SetUpstream(&BulletAlloc, &Release);
    return true;
}();

}  // namespace

void Release(void* p) {
    if (!p) return;
    liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

HeapFigures Heap() {
    return {allocations.load(std::memory_order_relaxed), liveBytes.load(std::memory_order_relaxed),
            peakBytes.load(std::memory_order_relaxed)};
}

void ResetPeakHeap() { peakBytes.store(liveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace bench

void* operator new(std::size_t n) { return bench::Allocate(n); }
void* operator new[](std::size_t n) { return bench::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return bench::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return bench::AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return bench::AllocateAligned(n, a); }
void operator delete(void* p) noexcept { bench::Release(p); }
void operator delete[](void* p) noexcept { bench::Release(p); }
void operator delete(void* p, std::size_t) noexcept { bench::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { bench::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { bench::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { bench::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { bench::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { bench::Release(p); }
