#pragma once
// Counts the heap the game itself takes: every global operator new of the benchmark binary
// (replaced there) and every block Bullet's heap takes (engine/physics/BulletHeap.h; not in
// the sanitizer builds, where Bullet keeps its own allocator). The C allocations of
// libraries (the GL driver, SDL, the font rasterizer) are not counted.
#include <cstdint>

namespace bench {

struct HeapFigures {
    uint64_t allocations = 0;  // since the program began
    int64_t liveBytes = 0;
    int64_t peakBytes = 0;     // since the last ResetPeakHeap
};

HeapFigures Heap();
// Starts a new peak from what is live now.
void ResetPeakHeap();
// Frees what the counted allocators gave out.
void Release(void* p);

}  // namespace bench
