// Scene files: any bytes either build a scene or give one message; nothing crashes or leaks.
#include "tests/fuzz/FuzzSupport.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"

// Registering the game's types synthesizes its sounds: seconds, which must not count as
// the first input's run time.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    app::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto root = fuzz::ScratchContent(true);
    // One world, so the templates the scenes use are built once; never destroyed, since
    // the engine's own statics may be gone when the process exits.
    static eng::World& world = *new eng::World;
    static eng::ContentLibrary& library = *new eng::ContentLibrary(world, root);
    fuzz::WriteFile(root / "scenes" / "Fuzz.json", data, size);
    std::vector<eng::Object*> roots;
    std::string error;
    if (library.BuildScene("Fuzz", roots, error)) {
        for (eng::Object* r : roots) world.DiscardPrototype(r);
    } else if (error.empty()) {
        std::abort();  // a failure must say why
    }
    return 0;
}
