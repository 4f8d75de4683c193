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

// While on, each counted allocation keeps its call stack (up to kTraceCapacity of them, the
// rest only counted). Off, the records stay until the next start.
constexpr int kTraceCapacity = 4096;
void StartTracing();
void StopTracing();
// Each traced allocation's stack, one frame a line as "module +0xoffset" (for addr2line -e
// module -f -C -i), the stacks separated by blank lines; then how many were not kept.
void WriteTraces(const char* path);

}  // namespace bench
