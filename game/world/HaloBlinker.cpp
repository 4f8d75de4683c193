/*
 * A repeating timer flips the halo and `a` together; the first tick switches it on.
 */
#include "game/world/HaloBlinker.h"

#include "engine/core/Object.h"

void HaloBlinker::OnStart() {
    go = GetComponent<eng::Halo>();
    if (!go || timer <= 0) return;
    InvokeRepeating("A", timer, timer, [this] {
        if (eng::Halo* halo = go.get()) halo->SetEnabled(!a);
        a = !a;
    });
}
