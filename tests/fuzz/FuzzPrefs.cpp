// Save store files: what is accepted is written back to the same content; nothing else is
// accepted half.
#include "engine/services/PrefsStore.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PrefsStore store;
    std::string why;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!store.SetContents(bytes, why)) {
        if (why.empty() || store.GetInt("x", 7) != 7) std::abort();
        return 0;
    }
    const std::string once = store.Contents();
    eng::PrefsStore again;
    if (!again.SetContents(once, why) || again.Contents() != once) std::abort();
    return 0;
}
