/*
 * Plays the shared button click and creates its instance on demand. The flag and the reference are
 * tested together on each click, so a destroyed instance is replaced, and a failed creation leaves
 * the flag false so that the next click tries again.
 */
#include "game/ui/UIClickSound.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

void UIClickSound::Click() {
    eng::World* world = eng::World::Current();
    if (!world) {
        eng::LogError("UIClickSound: no world to play the click in");
        return;
    }
    if (!init || !clickSound) {
        init = false;
        const eng::Object* tmpl = world->LoadResource("ClickSound");
        if (!tmpl) return;  // the loader logged why
        eng::Object* instance = world->Instantiate(tmpl);
        clickSound = instance->GetComponent<UIClickSound>();
        if (!clickSound) {
            eng::LogError("UIClickSound: the \"ClickSound\" template has no UIClickSound");
            world->Destroy(instance);
            return;
        }
        world->KeepAcrossScenes(instance);
        init = true;
    }
    eng::TweenSystem::Of(*world).PlayClip(clickSound->clickAudioClip);
}
