/*
 * Replaces the global operator new and delete so that their blocks, and those Bullet's heap takes,
 * pass through one pair of functions: Noted adds a block to the figures and Release takes it off
 * again. The figures are relaxed atomics that threads share without a lock. While tracing is on,
 * Noted also stores a call stack in a fixed table, which WriteTraces prints later. The table comes
 * from calloc, so the counter does not count its own memory.
 */
#include "bench/AllocCounter.h"

#include "engine/physics/BulletHeap.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>
#include <new>

namespace bench {

void Release(void* p);

namespace {

std::atomic<uint64_t> allocations{0};
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> peakBytes{0};

constexpr int kTraceDepth = 24;
struct Trace {
    int depth;
    void* frames[kTraceDepth];
};
Trace* traces = nullptr;  // kTraceCapacity of them, made when tracing first starts
std::atomic<bool> tracing{false};
std::atomic<int> traced{0};
std::atomic<int> untraced{0};
// One flag per thread: an allocation made while unwinding is still counted but not traced, which
// stops endless recursion, and other threads go on being traced meanwhile.
thread_local bool inTrace = false;  // the unwinder may allocate itself

void NoteStack() {
    if (!tracing.load(std::memory_order_relaxed) || inTrace) return;
    // The fetch_add hands each caller its own slot, so threads never write the same record. The
    // number runs on past the table: after 5000 traced allocations 4096 are kept and untraced is
    // 904.
    const int i = traced.fetch_add(1, std::memory_order_relaxed);
    if (i >= kTraceCapacity) {
        untraced.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    inTrace = true;
    traces[i].depth = backtrace(traces[i].frames, kTraceDepth);
    inTrace = false;
}

void* Noted(void* p) {
    if (!p) return p;
    allocations.fetch_add(1, std::memory_order_relaxed);
    NoteStack();
    // The usable size can exceed the size asked for. Release reads the same figure from the block,
    // so both sides balance without a stored header.
    const auto size = static_cast<int64_t>(malloc_usable_size(p));
    const int64_t live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
    int64_t peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // one: with live 100 and peak 80, a rival's 120 makes the exchange fail and then stops the
    // loop.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

void* Allocate(std::size_t n) {
    // malloc(0) may return null, which would look like a full heap, so zero bytes become one.
    if (void* p = Noted(std::malloc(n ? n : 1))) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    const auto align = static_cast<std::size_t>(a);
    void* p = nullptr;
    // posix_memalign takes no alignment below the size of a pointer, so 4 becomes 8 on a 64-bit
    // machine. Its blocks go back through plain free, which lets Release serve the aligned deletes
    // too.
    if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, n ? n : 1) != 0) throw std::bad_alloc();
    return Noted(p);
}

// Returns null on failure where Allocate throws; Noted passes a null through uncounted.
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
    // Three separate loads, so while other threads allocate the figures may belong to slightly
    // different moments.
    return {allocations.load(std::memory_order_relaxed), liveBytes.load(std::memory_order_relaxed),
            peakBytes.load(std::memory_order_relaxed)};
}

void StartTracing() {
    if (!traces) {
        traces = static_cast<Trace*>(std::calloc(kTraceCapacity, sizeof(Trace)));
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder now, not inside a traced allocation
    }
    // The counters go back to zero before tracing is switched on, so new records overwrite the old
    // ones from slot 0. The table is kept for later starts.
    traced = 0;
    untraced = 0;
    tracing = true;
}

void StopTracing() { tracing = false; }

void WriteTraces(const char* path) {
    FILE* f = std::fopen(path, "w");
    if (!f) return;
    // traced may have passed the capacity, so it is cut to the slots that exist.
    const int n = std::min(traced.load(), kTraceCapacity);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < traces[i].depth; ++k) {
            Dl_info info{};
            void* at = traces[i].frames[k];
            // A frame holds a return address, which lies after the call. One byte less falls
            // inside the call instruction, so the lookup gives the calling line and not the next
            // one.
            if (dladdr(at, &info) && info.dli_fname)
                std::fprintf(f, "%s +0x%zx\n", info.dli_fname,
                             static_cast<size_t>(static_cast<char*>(at) - static_cast<char*>(info.dli_fbase) - 1));
            else
                std::fprintf(f, "? %p\n", at);
        }
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "not kept: %d\n", untraced.load());
    std::fclose(f);
}

void ResetPeakHeap() { peakBytes.store(liveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace bench

void* operator new(std::size_t n) { return bench::Allocate(n); }
void* operator new[](std::size_t n) { return bench::Allocate(n); }
// The nothrow forms must report failure as null, so the exception from Allocate ends here.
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
